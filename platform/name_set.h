#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

// Sets and maps of names that are looked up by std::string_view, so that a name read in
// place from a file needs no copy to be found.
namespace orvane::platform {

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept {
        return std::hash<std::string_view>{}(name);
    }
};

using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>>;

template <typename Value>
using NameMap = std::unordered_map<std::string, Value, NameHash, std::equal_to<>>;

} // namespace orvane::platform
