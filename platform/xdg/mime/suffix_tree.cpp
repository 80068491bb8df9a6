#include "platform/xdg/mime/suffix_tree.h"

#include <optional>

namespace orvane::xdg {
namespace {

// The tree holds Unicode code points, but xdgmime compares them with the name's bytes read
// through a char, which is signed on x86_64: a byte past ASCII becomes a value above every
// code point, so a suffix never matches through such a byte. Orvane answers the same.
std::uint32_t nameCharacter(char byte) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(byte)));
}

// The children of the sibling whose character is `character`, found by halving the run.
std::optional<std::optional<SuffixNodes>> findChild(const CacheReader& reader, SuffixNodes siblings,
                                                    std::uint32_t character) {
    std::int64_t low = 0;
    std::int64_t high = std::int64_t{siblings.count} - 1;
    while (high >= low) {
        const std::int64_t middle = (low + high) / 2;
        const std::uint64_t node =
            siblings.first + static_cast<std::uint64_t>(middle) * suffixNodeSize;
        const auto nodeCharacter = reader.readCard32(node);
        if (!nodeCharacter) {
            return std::nullopt;
        }
        if (*nodeCharacter < character) {
            low = middle + 1;
        } else if (*nodeCharacter > character) {
            high = middle - 1;
        } else {
            const auto count = reader.readCard32(node + 4);
            const auto first = reader.readCard32(node + 8);
            if (!count || !first) {
                return std::nullopt;
            }
            return std::optional{SuffixNodes{*count, *first}};
        }
    }
    return std::optional<SuffixNodes>{};
}

// Appends the leaves that lead `children`; yields how many it appended.
std::optional<std::size_t> appendLeaves(const CacheReader& reader, SuffixNodes children,
                                        std::uint32_t depth, bool acceptCaseSensitive,
                                        std::size_t limit, std::vector<WeightedType>& out) {
    std::size_t appended = 0;
    for (std::uint64_t i = 0; i < children.count && out.size() < limit; ++i) {
        const std::uint64_t node = children.first + i * suffixNodeSize;
        const auto character = reader.readCard32(node);
        if (!character) {
            return std::nullopt;
        }
        if (*character != 0) {
            break;
        }
        const auto typeOffset = reader.readCard32(node + 4);
        const auto flags = reader.readCard32(node + 8);
        if (!typeOffset || !flags) {
            return std::nullopt;
        }
        if (!acceptCaseSensitive && (*flags & globCaseSensitiveFlag) != 0) {
            continue;
        }
        const auto type = reader.readString(*typeOffset);
        if (!type) {
            return std::nullopt;
        }
        out.push_back(WeightedType{
            *type, *flags & globWeightMask, (*flags & globCaseSensitiveFlag) != 0, depth, {}});
        ++appended;
    }
    return appended;
}

} // namespace

bool appendLongestSuffixTypes(const CacheReader& reader, SuffixNodes roots, std::string_view name,
                              bool acceptCaseSensitive, std::size_t limit,
                              std::vector<WeightedType>& out) {
    std::vector<SuffixNodes> path;
    SuffixNodes siblings = roots;
    for (std::size_t remaining = name.size(); remaining > 0; --remaining) {
        const auto children = findChild(reader, siblings, nameCharacter(name[remaining - 1]));
        if (!children) {
            return false;
        }
        if (!*children) {
            break;
        }
        path.push_back(**children);
        siblings = **children;
    }
    for (auto node = path.rbegin(); node != path.rend(); ++node) {
        const auto depth = static_cast<std::uint32_t>(path.rend() - node);
        const auto appended = appendLeaves(reader, *node, depth, acceptCaseSensitive, limit, out);
        if (!appended) {
            return false;
        }
        if (*appended > 0) {
            break;
        }
    }
    return true;
}

} // namespace orvane::xdg
