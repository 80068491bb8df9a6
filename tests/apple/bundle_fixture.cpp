#include "tests/apple/bundle_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace orvane::test {

BundleDirectory::BundleDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp");
    pattern += "/orvane-apple-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed for " + pattern);
    }
    path_ = buffer.data();
}

BundleDirectory::~BundleDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string BundleDirectory::addBundle(const std::string& name, const std::string& members) const {
    const std::filesystem::path bundle = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(bundle / "Contents");
    std::ofstream info(bundle / "Contents" / "Info.plist", std::ios::binary);
    info << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
            "<plist version=\"1.0\"><dict>"
         << members << "</dict></plist>\n";
    if (!info.flush()) {
        throw std::runtime_error("cannot write " + bundle.string());
    }
    return bundle.string();
}

std::string BundleDirectory::addDirectory(const std::string& name) const {
    const std::filesystem::path directory = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(directory);
    return directory.string();
}

} // namespace orvane::test
