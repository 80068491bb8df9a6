#include "platform/file_url.h"

#include <cerrno>
#include <climits>
#include <unistd.h>
#include <vector>

namespace orvane::platform {
namespace {

std::string workingDirectory() {
    std::vector<char> buffer(PATH_MAX);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > 1U << 20U) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string normalise(std::string_view path) {
    std::string out;
    out.reserve(path.size() + 1);
    const bool absolute = !path.empty() && path.front() == '/';
    std::size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && path[i] == '/') {
            ++i;
        }
        const std::size_t end = path.find('/', i);
        const std::string_view segment =
            path.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
        i = end == std::string_view::npos ? path.size() : end;
        if (segment.empty() || segment == ".") {
            continue;
        }
        if (!out.empty() || absolute) {
            out += '/';
        }
        out += segment;
    }
    if (out.empty()) {
        return absolute ? "/" : ".";
    }
    return out;
}

} // namespace

FileUrl FileUrl::fromPath(std::string_view path) {
    if (!path.empty() && path.front() == '/') {
        return FileUrl(normalise(path));
    }
    return fromPath(path, workingDirectory());
}

FileUrl FileUrl::fromPath(std::string_view path, std::string_view base) {
    if (path.empty() || path.front() != '/') {
        std::string joined(base);
        joined += '/';
        joined += path;
        return FileUrl(normalise(joined));
    }
    return FileUrl(normalise(path));
}

std::string FileUrl::lastPathComponent() const {
    if (path_ == "/") {
        return path_;
    }
    const std::size_t slash = path_.rfind('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

FileUrl FileUrl::deletingPathExtension() const {
    const std::size_t slash = path_.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path_.rfind('.');
    if (dot == std::string::npos || dot <= start) {
        return *this;
    }
    return FileUrl(path_.substr(0, dot));
}

} // namespace orvane::platform
