#pragma once

#include "platform/xdg/mime/cache_reader.h"
#include "platform/xdg/mime/limits.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::xdg {

// A glob's weight word: the weight in its low 8 bits, and this flag for a case-sensitive glob.
inline constexpr std::uint32_t globWeightMask = 0xff;
inline constexpr std::uint32_t globCaseSensitiveFlag = 0x100;

// A glob entry: its type, its weight (0-255) and whether it matches case-sensitively.
struct GlobEntry {
    std::string_view type;
    unsigned weight = 0;
    bool caseSensitive = false;
};

// A type a glob gives a name, with what the account of a query tells of the glob: the
// length of a suffix glob's suffix, or a full glob's pattern.
struct WeightedType {
    std::string_view type;
    unsigned weight = 0;
    bool caseSensitive = false;
    std::uint32_t suffixLength = 0;
    std::string_view pattern;
};

struct MagicMatch {
    std::string_view type;
    std::uint32_t priority = 0;
    // Where the entry that matched is.
    std::uint64_t entry = 0;
};

// The rule that matched, as the account of a query tells it: its entry's type and priority,
// and the first of the entry's top-level matchlets that holds.
struct MagicRule {
    std::string_view type;
    std::uint32_t priority = 0;
    std::uint32_t rangeStart = 0;
    std::uint32_t rangeLength = 0;
    std::span<const std::byte> value;
    bool masked = false;
    // How many conditions below it must hold with it; 0 for a matchlet alone.
    std::uint32_t nested = 0;
};

// One mime.cache, read in place. Opening checks the header and the bounds of every section's
// list; each later read is checked again, and a read that fails gives nothing, after which
// the caller treats the whole cache as absent. The strings returned point into the bytes.
class MimeCache {
  public:
    // Nothing where the header or the bounds of a list are broken.
    static std::optional<MimeCache> open(std::span<const std::byte> bytes);

    // Each lookup below gives nothing where the cache's bytes are broken; where an answer may
    // be that the cache lists nothing, that answer is an empty optional inside.

    // The canonical type for `alias`, if this cache lists it as an alias.
    [[nodiscard]] std::optional<std::optional<std::string_view>>
    canonicalType(std::string_view alias) const;

    // The aliases this cache gives for each of `types`, in its order: one list per type. More
    // than maxAliases for one type counts as broken.
    [[nodiscard]] std::optional<std::vector<std::vector<std::string_view>>>
    aliasesOf(std::span<const std::string_view> types) const;

    // The first `limit` of the direct parents this cache lists for `type`, in its order;
    // empty when it lists none. A list longer than maxParentList counts as broken.
    [[nodiscard]] std::optional<std::vector<std::string_view>>
    parents(std::string_view type, std::size_t limit = maxParentList) const;

    // The literal glob that is exactly `name`, whatever its case flag.
    [[nodiscard]] std::optional<std::optional<GlobEntry>> literal(std::string_view name) const;

    // Appends, while `out` holds fewer than `limit`, the types of the longest suffix glob that
    // ends `name`. Case-sensitive globs count only where `acceptCaseSensitive`. False where
    // the cache is broken.
    [[nodiscard]] bool appendSuffixMatches(std::string_view name, bool acceptCaseSensitive,
                                           std::size_t limit, std::vector<WeightedType>& out) const;

    // Reads every full glob once, so that appendGlobMatches cannot fail later: false where
    // one is out of bounds, or where their patterns run past maxGlobPatternBytes.
    [[nodiscard]] bool checkGlobs() const;

    // Appends, while `out` holds fewer than `limit`, the types of the full globs that
    // fnmatch(3) `name`, in the cache's order. False where the cache is broken.
    [[nodiscard]] bool appendGlobMatches(const std::string& name, bool acceptCaseSensitive,
                                         std::size_t limit, std::vector<WeightedType>& out) const;

    // The first magic entry, in the cache's order, one of whose matchlets holds for `data`.
    // Finding it by looking at more than maxMagicWork bytes counts as broken.
    [[nodiscard]] std::optional<std::optional<MagicMatch>>
    firstMagicMatch(std::span<const std::byte> data) const;

    // The rule of the entry that firstMagicMatch found for `data`, told in full: read again
    // only for the account of a query. Nothing where the cache's bytes are broken.
    [[nodiscard]] std::optional<MagicRule> ruleOf(const MagicMatch& match,
                                                  std::span<const std::byte> data) const;

    // The most bytes any magic rule of this cache looks at.
    [[nodiscard]] std::uint32_t maxExtent() const { return maxExtent_; }

  private:
    struct List {
        std::uint32_t count = 0;
        std::uint64_t first = 0;
    };

    explicit MimeCache(std::span<const std::byte> bytes) : reader_(bytes) {}

    CacheReader reader_;
    List aliases_;
    List parents_;
    List literals_;
    List suffixRoots_;
    List globs_;
    List magic_;
    std::uint32_t maxExtent_ = 0;
    // Whether checkGlobs found the full globs sound, once it has run.
    mutable std::optional<bool> globsSound_;
};

} // namespace orvane::xdg
