#pragma once

#include "platform/xdg/mime/cache_reader.h"
#include "platform/xdg/mime/mime_cache.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace orvane::xdg {

// A node of the reverse suffix tree: CHARACTER, N_CHILDREN, FIRST_CHILD_OFFSET; a leaf has
// character 0 and holds MIME_TYPE_OFFSET and the weight word instead.
inline constexpr std::uint64_t suffixNodeSize = 12;

// A run of sibling nodes, sorted by character, leaves first.
struct SuffixNodes {
    std::uint32_t count = 0;
    std::uint64_t first = 0;
};

// Walks `name` from its last byte down the tree, then appends the leaves of the deepest node
// on that path that has any (while `out` holds fewer than `limit`): the types of the longest
// suffix glob. Case-sensitive leaves count only where `acceptCaseSensitive`. False where the
// tree is broken.
[[nodiscard]] bool appendLongestSuffixTypes(const CacheReader& reader, SuffixNodes roots,
                                            std::string_view name, bool acceptCaseSensitive,
                                            std::size_t limit, std::vector<WeightedType>& out);

} // namespace orvane::xdg
