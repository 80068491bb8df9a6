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
platform::Result<std::optional<SuffixNodes>>
findChild(const CacheReader& reader, SuffixNodes siblings, std::uint32_t character) {
    std::int64_t low = 0;
    std::int64_t high = std::int64_t{siblings.count} - 1;
    while (high >= low) {
        const std::int64_t middle = (low + high) / 2;
        const std::uint64_t node =
            siblings.first + static_cast<std::uint64_t>(middle) * kSuffixNodeSize;
        auto nodeCharacter = reader.readCard32(node, "CHARACTER");
        if (!nodeCharacter) {
            return nodeCharacter.error();
        }
        if (*nodeCharacter < character) {
            low = middle + 1;
        } else if (*nodeCharacter > character) {
            high = middle - 1;
        } else {
            auto count = reader.readCard32(node + 4, "N_CHILDREN");
            auto first = reader.readCard32(node + 8, "FIRST_CHILD_OFFSET");
            if (!count || !first) {
                return platform::Error{"mime.cache suffix tree node is out of bounds"};
            }
            return std::optional{SuffixNodes{*count, *first}};
        }
    }
    return std::optional<SuffixNodes>{};
}

// Appends the leaves that lead `children`; yields how many it appended.
platform::Result<std::size_t> appendLeaves(const CacheReader& reader, SuffixNodes children,
                                           bool acceptCaseSensitive, std::size_t limit,
                                           std::vector<WeightedType>& out) {
    std::size_t appended = 0;
    for (std::uint64_t i = 0; i < children.count && out.size() < limit; ++i) {
        const std::uint64_t node = children.first + i * kSuffixNodeSize;
        auto character = reader.readCard32(node, "CHARACTER");
        if (!character) {
            return character.error();
        }
        if (*character != 0) {
            break;
        }
        auto typeOffset = reader.readCard32(node + 4, "MIME_TYPE_OFFSET");
        auto flags = reader.readCard32(node + 8, "WEIGHT");
        if (!typeOffset || !flags) {
            return platform::Error{"mime.cache suffix tree leaf is out of bounds"};
        }
        if (!acceptCaseSensitive && (*flags & kGlobCaseSensitiveFlag) != 0) {
            continue;
        }
        auto type = reader.readString(*typeOffset, "MIME_TYPE_OFFSET");
        if (!type) {
            return type.error();
        }
        out.push_back(WeightedType{*type, *flags & kGlobWeightMask});
        ++appended;
    }
    return appended;
}

} // namespace

platform::Result<platform::Done> appendLongestSuffixTypes(const CacheReader& reader,
                                                          SuffixNodes roots, std::string_view name,
                                                          bool acceptCaseSensitive,
                                                          std::size_t limit,
                                                          std::vector<WeightedType>& out) {
    std::vector<SuffixNodes> path;
    SuffixNodes siblings = roots;
    for (std::size_t remaining = name.size(); remaining > 0; --remaining) {
        auto children = findChild(reader, siblings, nameCharacter(name[remaining - 1]));
        if (!children) {
            return children.error();
        }
        if (!*children) {
            break;
        }
        path.push_back(**children);
        siblings = **children;
    }
    for (auto node = path.rbegin(); node != path.rend(); ++node) {
        auto appended = appendLeaves(reader, *node, acceptCaseSensitive, limit, out);
        if (!appended) {
            return appended.error();
        }
        if (*appended > 0) {
            break;
        }
    }
    return platform::Done{};
}

} // namespace orvane::xdg
