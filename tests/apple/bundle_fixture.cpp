#include "tests/apple/bundle_fixture.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#ifndef ORVANE_BUNDLE_INFO_PLIST
#define ORVANE_BUNDLE_INFO_PLIST "Contents/Info.plist"
#endif
#ifndef ORVANE_BUNDLE_RESOURCES
#define ORVANE_BUNDLE_RESOURCES "Contents/Resources"
#endif

namespace orvane::test {
namespace {

void writeFile(const std::filesystem::path& path, const std::string& contents) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file << contents;
    if (!file.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void appendBigEndian(std::string& out, std::uint64_t value, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> static_cast<unsigned>(shift)) & 0xFFU);
    }
}

// An object's marker: its type in the high nibble, its length in the low one or, from 15 on,
// in an integer object that follows.
void appendMarker(std::string& out, unsigned type, std::size_t length) {
    if (length < 15) {
        out += static_cast<char>((type << 4U) | length);
        return;
    }
    out += static_cast<char>((type << 4U) | 0xFU);
    out += static_cast<char>(0x11); // a two-byte integer
    appendBigEndian(out, length, 2);
}

} // namespace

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
    return addBundleWithInfoPlist(name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                        "<plist version=\"1.0\"><dict>" +
                                            members + "</dict></plist>\n");
}

std::string BundleDirectory::addBundleWithInfoPlist(const std::string& name,
                                                    const std::string& contents) const {
    const std::filesystem::path bundle = std::filesystem::path(path_) / name;
    writeFile(bundle / ORVANE_BUNDLE_INFO_PLIST, contents);
    return bundle.string();
}

void BundleDirectory::addLocalization(const std::string& bundle, const std::string& language,
                                      const std::string& strings) const {
    writeFile(std::filesystem::path(bundle) / ORVANE_BUNDLE_RESOURCES / (language + ".lproj") /
                  "InfoPlist.strings",
              strings);
}

std::string BundleDirectory::addDirectory(const std::string& name) const {
    const std::filesystem::path directory = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(directory);
    return directory.string();
}

std::string binaryPlist(const std::vector<std::pair<std::string, std::u16string>>& members) {
    // Object 0 is the dictionary, then the keys (ASCII strings), then the values (UTF-16).
    const std::size_t count = members.size();
    if (1 + 2 * count > 0xFF) {
        throw std::runtime_error("too many members for one-byte object references");
    }
    std::string out = "bplist00";
    std::vector<std::size_t> offsets;
    offsets.push_back(out.size());
    appendMarker(out, 0xD, count);
    for (std::size_t i = 0; i < 2 * count; ++i) {
        out += static_cast<char>(1 + i);
    }
    for (const auto& member : members) {
        offsets.push_back(out.size());
        appendMarker(out, 0x5, member.first.size());
        out += member.first;
    }
    for (const auto& member : members) {
        offsets.push_back(out.size());
        appendMarker(out, 0x6, member.second.size());
        for (const char16_t unit : member.second) {
            appendBigEndian(out, unit, 2);
        }
    }
    const std::size_t offsetTable = out.size();
    for (const std::size_t offset : offsets) {
        appendBigEndian(out, offset, 2);
    }
    out += std::string(6, '\0');
    out += static_cast<char>(2); // bytes per offset
    out += static_cast<char>(1); // bytes per object reference
    appendBigEndian(out, offsets.size(), 8);
    appendBigEndian(out, 0, 8); // the top object
    appendBigEndian(out, offsetTable, 8);
    return out;
}

} // namespace orvane::test
