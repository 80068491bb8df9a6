#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

// Sets and maps of names that are looked up by std::string_view, so that a name read in
// place from a file needs no copy to be found.
namespace orvane::platform {

// Names here are paths and desktop-file IDs of tens of bytes, hashed at every look-up: each
// eight bytes are mixed in with a multiplication, and the last ones are the name's last
// eight bytes, read again where they overlap the words before.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept {
        constexpr std::uint64_t odd = 0x9E3779B97F4A7C15U;
        constexpr unsigned half = 32;
        const auto mix = [](std::uint64_t hash, std::uint64_t word) {
            hash = (hash ^ word) * odd;
            return hash ^ (hash >> half);
        };
        std::uint64_t hash = name.size() * odd;
        const std::size_t size = name.size();
        if (size < sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            for (std::size_t i = 0; i < size; ++i) {
                word = word << 8U | static_cast<unsigned char>(name[i]);
            }
            return mix(hash, word);
        }
        std::uint64_t word = 0;
        for (std::size_t i = 0; i + sizeof(word) < size; i += sizeof(word)) {
            std::memcpy(&word, name.data() + i, sizeof(word));
            hash = mix(hash, word);
        }
        std::memcpy(&word, name.data() + size - sizeof(word), sizeof(word));
        return mix(mix(hash, word), 0);
    }
};

using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>>;

template <typename Value>
using NameMap = std::unordered_map<std::string, Value, NameHash, std::equal_to<>>;

} // namespace orvane::platform
