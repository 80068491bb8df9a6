#include "platform/xdg/mime/mime_cache.h"

#include "platform/xdg/mime/magic_matcher.h"
#include "platform/xdg/mime/suffix_tree.h"

#include <algorithm>
#include <fnmatch.h>

namespace orvane::xdg {
namespace {

constexpr std::uint64_t headerSize = 40;
constexpr std::uint16_t majorVersion = 1;
constexpr std::uint16_t minMinorVersion = 1;
constexpr std::uint16_t maxMinorVersion = 2;

constexpr std::uint64_t aliasListOffset = 4;
constexpr std::uint64_t parentListOffset = 8;
constexpr std::uint64_t literalListOffset = 12;
constexpr std::uint64_t suffixTreeOffset = 16;
constexpr std::uint64_t globListOffset = 20;
constexpr std::uint64_t magicListOffset = 24;

constexpr std::uint64_t pairEntrySize = 8;
constexpr std::uint64_t globEntrySize = 12;
constexpr std::uint64_t magicEntrySize = 16;

// Reads the list header at the offset stored in the header field at `field`: a count, then
// `count` entries of `entrySize` bytes, all of which must lie inside the file. Gives the count
// and the offset of the first entry.
std::optional<std::pair<std::uint32_t, std::uint64_t>>
readListHeader(const CacheReader& reader, std::uint64_t field, std::uint64_t entrySize) {
    const auto offset = reader.readCard32(field);
    if (!offset) {
        return std::nullopt;
    }
    const auto count = reader.readCard32(*offset);
    if (!count) {
        return std::nullopt;
    }
    const std::uint64_t first = std::uint64_t{*offset} + 4;
    if (!reader.readBytes(first, std::uint64_t{*count} * entrySize)) {
        return std::nullopt;
    }
    return std::pair{*count, first};
}

// Halves the sorted list of `count` entries of `entrySize` bytes from `first`, each led by the
// offset of its key string, the way the lookups of xdgmime do (so that a list with repeated
// keys answers as it does there). Yields the offset of the entry whose key is `key`.
std::optional<std::optional<std::uint64_t>> findEntry(const CacheReader& reader,
                                                      std::uint32_t count, std::uint64_t first,
                                                      std::uint64_t entrySize,
                                                      std::string_view key) {
    std::int64_t low = 0;
    std::int64_t high = std::int64_t{count} - 1;
    while (high >= low) {
        const std::int64_t middle = (low + high) / 2;
        const std::uint64_t entry = first + static_cast<std::uint64_t>(middle) * entrySize;
        const auto keyOffset = reader.readCard32(entry);
        if (!keyOffset) {
            return std::nullopt;
        }
        const auto entryKey = reader.readString(*keyOffset);
        if (!entryKey) {
            return std::nullopt;
        }
        const int order = entryKey->compare(key);
        if (order < 0) {
            low = middle + 1;
        } else if (order > 0) {
            high = middle - 1;
        } else {
            return std::optional{entry};
        }
    }
    return std::optional<std::uint64_t>{};
}

// The string whose offset is stored at `field`.
std::optional<std::string_view> readStringAt(const CacheReader& reader, std::uint64_t field) {
    const auto offset = reader.readCard32(field);
    if (!offset) {
        return std::nullopt;
    }
    return reader.readString(*offset);
}

} // namespace

std::optional<MimeCache> MimeCache::open(std::span<const std::byte> bytes) {
    MimeCache cache(bytes);
    const CacheReader& reader = cache.reader_;
    if (reader.size() < headerSize) {
        return std::nullopt;
    }
    const auto major = reader.readCard16(0);
    const auto minor = reader.readCard16(2);
    if (!major || !minor || *major != majorVersion || *minor < minMinorVersion ||
        *minor > maxMinorVersion) {
        return std::nullopt;
    }

    struct Section {
        List& list;
        std::uint64_t field;
        std::uint64_t entrySize;
    };
    for (const Section& section : {
             Section{cache.aliases_, aliasListOffset, pairEntrySize},
             Section{cache.parents_, parentListOffset, pairEntrySize},
             Section{cache.literals_, literalListOffset, globEntrySize},
             Section{cache.globs_, globListOffset, globEntrySize},
         }) {
        const auto header = readListHeader(reader, section.field, section.entrySize);
        if (!header) {
            return std::nullopt;
        }
        section.list = List{header->first, header->second};
    }

    // N_ROOTS, FIRST_ROOT_OFFSET.
    const auto tree = reader.readCard32(suffixTreeOffset);
    if (!tree) {
        return std::nullopt;
    }
    const auto rootCount = reader.readCard32(*tree);
    const auto firstRoot = reader.readCard32(std::uint64_t{*tree} + 4);
    if (!rootCount || !firstRoot ||
        !reader.readBytes(*firstRoot, std::uint64_t{*rootCount} * suffixNodeSize)) {
        return std::nullopt;
    }
    cache.suffixRoots_ = List{*rootCount, *firstRoot};

    // N_MATCHES, MAX_EXTENT, FIRST_MATCH_OFFSET.
    const auto magic = reader.readCard32(magicListOffset);
    if (!magic) {
        return std::nullopt;
    }
    const auto matchCount = reader.readCard32(*magic);
    const auto maxExtent = reader.readCard32(std::uint64_t{*magic} + 4);
    const auto firstMatch = reader.readCard32(std::uint64_t{*magic} + 8);
    if (!matchCount || !maxExtent || !firstMatch ||
        !reader.readBytes(*firstMatch, std::uint64_t{*matchCount} * magicEntrySize)) {
        return std::nullopt;
    }
    cache.magic_ = List{*matchCount, *firstMatch};
    // An extent past any sensible one costs its rules only the bytes they would not see.
    cache.maxExtent_ = std::min(*maxExtent, maxMagicExtent);
    return cache;
}

std::optional<std::optional<std::string_view>>
MimeCache::canonicalType(std::string_view alias) const {
    // ALIAS_OFFSET, MIME_TYPE_OFFSET.
    const auto entry = findEntry(reader_, aliases_.count, aliases_.first, pairEntrySize, alias);
    if (!entry) {
        return std::nullopt;
    }
    if (!*entry) {
        return std::optional<std::string_view>{};
    }
    const auto type = readStringAt(reader_, **entry + 4);
    if (!type) {
        return std::nullopt;
    }
    return std::optional{*type};
}

std::optional<std::vector<std::vector<std::string_view>>>
MimeCache::aliasesOf(std::span<const std::string_view> types) const {
    std::vector<std::vector<std::string_view>> aliases(types.size());
    if (aliases_.count == 0) {
        return aliases;
    }
    // ALIAS_OFFSET, MIME_TYPE_OFFSET of each entry; the scan reads every one, so the table is
    // checked once for all of them.
    const auto table = reader_.readRecord(aliases_.first, std::size_t{aliases_.count} * 2);
    if (!table) {
        return std::nullopt;
    }
    for (std::uint64_t i = 0; i < aliases_.count; ++i) {
        const std::uint32_t target = CacheReader::card32In(*table, i * 2 + 1);
        std::size_t wanted = 0;
        for (; wanted < types.size(); ++wanted) {
            const auto same = reader_.stringEquals(target, types[wanted]);
            if (!same) {
                return std::nullopt;
            }
            if (*same) {
                break;
            }
        }
        if (wanted == types.size()) {
            continue;
        }
        const auto alias = reader_.readString(CacheReader::card32In(*table, i * 2));
        if (!alias) {
            return std::nullopt;
        }
        std::vector<std::string_view>& found = aliases[wanted];
        if (found.size() == maxAliases) {
            return std::nullopt;
        }
        found.push_back(*alias);
    }
    return aliases;
}

std::optional<std::vector<std::string_view>> MimeCache::parents(std::string_view type,
                                                                std::size_t limit) const {
    // MIME_TYPE_OFFSET, PARENTS_OFFSET; the list there is N_PARENTS, then the offset of each.
    const auto entry = findEntry(reader_, parents_.count, parents_.first, pairEntrySize, type);
    if (!entry) {
        return std::nullopt;
    }
    std::vector<std::string_view> found;
    if (!*entry) {
        return found;
    }
    const auto list = reader_.readCard32(**entry + 4);
    if (!list) {
        return std::nullopt;
    }
    const auto count = reader_.readCard32(*list);
    if (!count || *count > maxParentList ||
        !reader_.readBytes(std::uint64_t{*list} + 4, std::uint64_t{*count} * 4)) {
        return std::nullopt;
    }
    const std::size_t wanted = std::min<std::size_t>(*count, limit);
    found.reserve(wanted);
    for (std::uint64_t i = 0; i < wanted; ++i) {
        const auto parent = readStringAt(reader_, std::uint64_t{*list} + 4 + 4 * i);
        if (!parent) {
            return std::nullopt;
        }
        found.push_back(*parent);
    }
    return found;
}

std::optional<std::optional<GlobEntry>> MimeCache::literal(std::string_view name) const {
    // LITERAL_OFFSET, MIME_TYPE_OFFSET, WEIGHT.
    const auto entry = findEntry(reader_, literals_.count, literals_.first, globEntrySize, name);
    if (!entry) {
        return std::nullopt;
    }
    if (!*entry) {
        return std::optional<GlobEntry>{};
    }
    const auto type = readStringAt(reader_, **entry + 4);
    const auto flags = reader_.readCard32(**entry + 8);
    if (!type || !flags) {
        return std::nullopt;
    }
    return std::optional{
        GlobEntry{*type, *flags & globWeightMask, (*flags & globCaseSensitiveFlag) != 0}};
}

bool MimeCache::appendSuffixMatches(std::string_view name, bool acceptCaseSensitive,
                                    std::size_t limit, std::vector<WeightedType>& out) const {
    return appendLongestSuffixTypes(reader_, SuffixNodes{suffixRoots_.count, suffixRoots_.first},
                                    name, acceptCaseSensitive, limit, out);
}

// A full glob entry: GLOB_OFFSET, MIME_TYPE_OFFSET, WEIGHT.
bool MimeCache::checkGlobs() const {
    if (!globsSound_) {
        std::size_t patternBytes = 0;
        globsSound_ = true;
        for (std::uint64_t i = 0; i < globs_.count && *globsSound_; ++i) {
            const std::uint64_t entry = globs_.first + i * globEntrySize;
            const auto pattern = readStringAt(reader_, entry);
            const auto type = readStringAt(reader_, entry + 4);
            const auto flags = reader_.readCard32(entry + 8);
            patternBytes += pattern ? pattern->size() + 1 : 0;
            globsSound_ = pattern && type && flags && patternBytes <= maxGlobPatternBytes;
        }
    }
    return *globsSound_;
}

bool MimeCache::appendGlobMatches(const std::string& name, bool acceptCaseSensitive,
                                  std::size_t limit, std::vector<WeightedType>& out) const {
    if (!checkGlobs()) {
        return false;
    }
    for (std::uint64_t i = 0; i < globs_.count && out.size() < limit; ++i) {
        const std::uint64_t entry = globs_.first + i * globEntrySize;
        const auto flags = reader_.readCard32(entry + 8);
        if (!flags) {
            return false;
        }
        if (!acceptCaseSensitive && (*flags & globCaseSensitiveFlag) != 0) {
            continue;
        }
        const auto pattern = readStringAt(reader_, entry);
        if (!pattern) {
            return false;
        }
        // readString found the pattern's NUL inside the file, so its bytes end a C string.
        if (::fnmatch(pattern->data(), name.c_str(), 0) != 0) {
            continue;
        }
        const auto type = readStringAt(reader_, entry + 4);
        if (!type) {
            return false;
        }
        out.push_back(WeightedType{*type, *flags & globWeightMask,
                                   (*flags & globCaseSensitiveFlag) != 0, 0, *pattern});
    }
    return true;
}

std::optional<std::optional<MagicMatch>>
MimeCache::firstMagicMatch(std::span<const std::byte> data) const {
    MagicBudget budget(maxMagicWork);
    for (std::uint64_t i = 0; i < magic_.count; ++i) {
        const std::uint64_t entry = magic_.first + i * magicEntrySize;
        // PRIORITY, MIME_TYPE_OFFSET, N_MATCHLETS, FIRST_MATCHLET_OFFSET.
        const auto record = reader_.readRecord(entry, magicEntrySize / 4);
        if (!record) {
            return std::nullopt;
        }
        const std::uint32_t priority = CacheReader::card32In(*record, 0);
        const auto holds = anyMatchletHolds(reader_, CacheReader::card32In(*record, 2),
                                            CacheReader::card32In(*record, 3), data, budget);
        if (!holds) {
            return std::nullopt;
        }
        if (*holds) {
            const auto type = readStringAt(reader_, entry + 4);
            if (!type) {
                return std::nullopt;
            }
            return std::optional{MagicMatch{*type, priority, entry}};
        }
    }
    return std::optional<MagicMatch>{};
}

std::optional<MagicRule> MimeCache::ruleOf(const MagicMatch& match,
                                           std::span<const std::byte> data) const {
    // N_MATCHLETS, FIRST_MATCHLET_OFFSET of the entry that matched: each top-level matchlet
    // tried on its own, so that the first that holds can be told.
    const auto record = reader_.readRecord(match.entry, magicEntrySize / 4);
    if (!record) {
        return std::nullopt;
    }
    MagicBudget budget(maxMagicWork);
    const std::uint32_t count = CacheReader::card32In(*record, 2);
    const std::uint64_t first = CacheReader::card32In(*record, 3);
    for (std::uint64_t k = 0; k < count; ++k) {
        const std::uint64_t offset = first + k * MagicBudget::matchletSize;
        const auto holds = anyMatchletHolds(reader_, 1, offset, data, budget);
        if (!holds) {
            return std::nullopt;
        }
        if (*holds) {
            const auto matchlet = matchletValue(reader_, offset);
            if (!matchlet) {
                return std::nullopt;
            }
            return MagicRule{
                match.type,      match.priority,   matchlet->rangeStart, matchlet->rangeLength,
                matchlet->value, matchlet->masked, matchlet->childCount};
        }
    }
    return std::nullopt;
}

} // namespace orvane::xdg
