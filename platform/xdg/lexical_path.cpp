#include "platform/xdg/lexical_path.h"

#include <algorithm>
#include <vector>

namespace orvane::xdg {

std::string lexicallyNormal(std::string_view path) {
    if (path.empty()) {
        return {};
    }
    const bool absolute = path.starts_with('/');
    std::vector<std::string_view> names;
    // Whether the result ends in a separator: after a name taken by "..", after ".", and
    // where the path itself ends in one.
    bool trailing = false;
    std::size_t start = 0;
    while (start < path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view name = path.substr(start, end - start);
        start = end + 1;
        if (name.empty()) {
            continue;
        }
        if (name == ".") {
            trailing = trailing || !names.empty();
        } else if (name == ".." && !names.empty() && names.back() != "..") {
            names.pop_back();
            trailing = true;
        } else if (name != ".." || !absolute) {
            names.push_back(name);
            trailing = false;
        }
    }
    if (path.ends_with('/')) {
        trailing = true;
    }
    std::string normal = absolute ? "/" : "";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            normal += '/';
        }
        normal += names[i];
    }
    // A path that ends in ".." keeps no separator after it.
    if (trailing && !names.empty() && names.back() != "..") {
        normal += '/';
    }
    return normal.empty() ? "." : normal;
}

bool newerThan(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

std::string joinPath(std::string_view directory, std::string_view name) {
    std::size_t leading = 0;
    while (leading < directory.size() && directory[leading] == '/') {
        ++leading;
    }
    std::string_view rest = directory.substr(leading);
    while (!rest.empty() && rest.back() == '/') {
        rest.remove_suffix(1);
    }
    std::string joined;
    joined.reserve(directory.size() + 1 + name.size());
    joined.append(directory.substr(0, leading));
    if (!rest.empty()) {
        joined += rest;
        joined += '/';
    }
    joined += name;
    return joined;
}

} // namespace orvane::xdg
