#include "platform/xdg/mime/mime_cache.h"

#include "platform/xdg/mime/magic_matcher.h"
#include "platform/xdg/mime/suffix_tree.h"

#include <algorithm>
#include <fnmatch.h>

namespace orvane::xdg {
namespace {

constexpr std::uint64_t kHeaderSize = 40;
constexpr std::uint16_t kMajorVersion = 1;
constexpr std::uint16_t kMinMinorVersion = 1;
constexpr std::uint16_t kMaxMinorVersion = 2;

constexpr std::uint64_t kAliasListOffset = 4;
constexpr std::uint64_t kParentListOffset = 8;
constexpr std::uint64_t kLiteralListOffset = 12;
constexpr std::uint64_t kSuffixTreeOffset = 16;
constexpr std::uint64_t kGlobListOffset = 20;
constexpr std::uint64_t kMagicListOffset = 24;

constexpr std::uint64_t kPairEntrySize = 8;
constexpr std::uint64_t kGlobEntrySize = 12;
constexpr std::uint64_t kMagicEntrySize = 16;

// Reads the list header at the offset stored in the header field at `field`: a count, then
// `count` entries of `entrySize` bytes, all of which must lie inside the file.
platform::Result<std::pair<std::uint32_t, std::uint64_t>> readListHeader(const CacheReader& reader,
                                                                         std::uint64_t field,
                                                                         std::uint64_t entrySize,
                                                                         std::string_view name) {
    auto offset = reader.readCard32(field, name);
    if (!offset) {
        return offset.error();
    }
    auto count = reader.readCard32(*offset, name);
    if (!count) {
        return count.error();
    }
    const std::uint64_t first = std::uint64_t{*offset} + 4;
    auto entries = reader.readBytes(first, std::uint64_t{*count} * entrySize, name);
    if (!entries) {
        return entries.error();
    }
    return std::pair{*count, first};
}

// Halves the sorted list of `count` entries of `entrySize` bytes from `first`, each led by the
// offset of its key string, the way the lookups of xdgmime do (so that a list with repeated
// keys answers as it does there). Yields the offset of the entry whose key is `key`.
platform::Result<std::optional<std::uint64_t>>
findEntry(const CacheReader& reader, std::uint32_t count, std::uint64_t first,
          std::uint64_t entrySize, std::string_view key, std::string_view field) {
    std::int64_t low = 0;
    std::int64_t high = std::int64_t{count} - 1;
    while (high >= low) {
        const std::int64_t middle = (low + high) / 2;
        const std::uint64_t entry = first + static_cast<std::uint64_t>(middle) * entrySize;
        auto keyOffset = reader.readCard32(entry, field);
        if (!keyOffset) {
            return keyOffset.error();
        }
        auto entryKey = reader.readString(*keyOffset, field);
        if (!entryKey) {
            return entryKey.error();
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

platform::Result<std::string_view> readStringAt(const CacheReader& reader, std::uint64_t field,
                                                std::string_view name) {
    auto offset = reader.readCard32(field, name);
    if (!offset) {
        return offset.error();
    }
    return reader.readString(*offset, name);
}

} // namespace

platform::Result<MimeCache> MimeCache::open(std::span<const std::byte> bytes) {
    MimeCache cache(bytes);
    const CacheReader& reader = cache.reader_;
    if (reader.size() < kHeaderSize) {
        return platform::Error{"mime.cache is shorter than its header"};
    }
    auto major = reader.readCard16(0, "MAJOR_VERSION");
    auto minor = reader.readCard16(2, "MINOR_VERSION");
    if (!major || !minor || *major != kMajorVersion || *minor < kMinMinorVersion ||
        *minor > kMaxMinorVersion) {
        return platform::Error{"mime.cache has an unknown version"};
    }

    struct Section {
        List& list;
        std::uint64_t field;
        std::uint64_t entrySize;
        std::string_view name;
    };
    for (const Section& section : {
             Section{cache.aliases_, kAliasListOffset, kPairEntrySize, "ALIAS_LIST"},
             Section{cache.parents_, kParentListOffset, kPairEntrySize, "PARENT_LIST"},
             Section{cache.literals_, kLiteralListOffset, kGlobEntrySize, "LITERAL_LIST"},
             Section{cache.globs_, kGlobListOffset, kGlobEntrySize, "GLOB_LIST"},
         }) {
        auto header = readListHeader(reader, section.field, section.entrySize, section.name);
        if (!header) {
            return header.error();
        }
        section.list = List{header->first, header->second};
    }

    auto tree = reader.readCard32(kSuffixTreeOffset, "REVERSE_SUFFIX_TREE_OFFSET");
    if (!tree) {
        return tree.error();
    }
    auto rootCount = reader.readCard32(*tree, "N_ROOTS");
    auto firstRoot = reader.readCard32(std::uint64_t{*tree} + 4, "FIRST_ROOT_OFFSET");
    if (!rootCount || !firstRoot) {
        return platform::Error{"mime.cache suffix tree header is out of bounds"};
    }
    if (!reader.readBytes(*firstRoot, std::uint64_t{*rootCount} * kSuffixNodeSize, "N_ROOTS")) {
        return platform::Error{"mime.cache suffix tree roots are out of bounds"};
    }
    cache.suffixRoots_ = List{*rootCount, *firstRoot};

    auto magic = reader.readCard32(kMagicListOffset, "MAGIC_LIST_OFFSET");
    if (!magic) {
        return magic.error();
    }
    auto matchCount = reader.readCard32(*magic, "N_MATCHES");
    auto maxExtent = reader.readCard32(std::uint64_t{*magic} + 4, "MAX_EXTENT");
    auto firstMatch = reader.readCard32(std::uint64_t{*magic} + 8, "FIRST_MATCH_OFFSET");
    if (!matchCount || !maxExtent || !firstMatch) {
        return platform::Error{"mime.cache magic header is out of bounds"};
    }
    if (!reader.readBytes(*firstMatch, std::uint64_t{*matchCount} * kMagicEntrySize, "N_MATCHES")) {
        return platform::Error{"mime.cache magic entries are out of bounds"};
    }
    cache.magic_ = List{*matchCount, *firstMatch};
    // An extent past any sensible one costs its rules only the bytes they would not see.
    cache.maxExtent_ = std::min(*maxExtent, kMaxMagicExtent);
    return cache;
}

platform::Result<std::optional<std::string_view>>
MimeCache::canonicalType(std::string_view alias) const {
    auto entry =
        findEntry(reader_, aliases_.count, aliases_.first, kPairEntrySize, alias, "ALIAS_OFFSET");
    if (!entry) {
        return entry.error();
    }
    if (!*entry) {
        return std::optional<std::string_view>{};
    }
    auto type = readStringAt(reader_, **entry + 4, "MIME_TYPE_OFFSET");
    if (!type) {
        return type.error();
    }
    return std::optional{*type};
}

platform::Result<std::vector<std::vector<std::string_view>>>
MimeCache::aliasesOf(std::span<const std::string_view> types) const {
    std::vector<std::vector<std::string_view>> aliases(types.size());
    for (std::uint64_t i = 0; i < aliases_.count; ++i) {
        const std::uint64_t entry = aliases_.first + i * kPairEntrySize;
        // ALIAS_OFFSET, MIME_TYPE_OFFSET; the scan reads every entry, so each costs little.
        auto record = reader_.readRecord(entry, 2, "ALIAS_LIST");
        if (!record) {
            return record.error();
        }
        const std::uint32_t target = CacheReader::card32In(*record, 1);
        std::size_t wanted = 0;
        for (; wanted < types.size(); ++wanted) {
            auto same = reader_.stringEquals(target, types[wanted]);
            if (!same) {
                return same.error();
            }
            if (*same) {
                break;
            }
        }
        if (wanted == types.size()) {
            continue;
        }
        auto alias = reader_.readString(CacheReader::card32In(*record, 0), "ALIAS_OFFSET");
        if (!alias) {
            return alias.error();
        }
        std::vector<std::string_view>& found = aliases[wanted];
        if (found.size() == kMaxAliases) {
            return platform::Error{"mime.cache gives a type more than " +
                                   std::to_string(kMaxAliases) + " aliases"};
        }
        found.push_back(*alias);
    }
    return aliases;
}

platform::Result<std::vector<std::string_view>> MimeCache::parents(std::string_view type,
                                                                   std::size_t limit) const {
    auto entry = findEntry(reader_, parents_.count, parents_.first, kPairEntrySize, type,
                           "MIME_TYPE_OFFSET");
    if (!entry) {
        return entry.error();
    }
    std::vector<std::string_view> found;
    if (!*entry) {
        return found;
    }
    auto list = reader_.readCard32(**entry + 4, "PARENTS_OFFSET");
    if (!list) {
        return list.error();
    }
    auto count = reader_.readCard32(*list, "N_PARENTS");
    if (!count) {
        return count.error();
    }
    if (*count > kMaxParentList) {
        return platform::Error{"mime.cache gives a type more than " +
                               std::to_string(kMaxParentList) + " parents"};
    }
    if (!reader_.readBytes(std::uint64_t{*list} + 4, std::uint64_t{*count} * 4, "N_PARENTS")) {
        return platform::Error{"mime.cache parents are out of bounds"};
    }
    const std::size_t wanted = std::min<std::size_t>(*count, limit);
    found.reserve(wanted);
    for (std::uint64_t i = 0; i < wanted; ++i) {
        auto parent = readStringAt(reader_, std::uint64_t{*list} + 4 + 4 * i, "MIME_TYPE_OFFSET");
        if (!parent) {
            return parent.error();
        }
        found.push_back(*parent);
    }
    return found;
}

platform::Result<std::optional<GlobEntry>> MimeCache::literal(std::string_view name) const {
    auto entry = findEntry(reader_, literals_.count, literals_.first, kGlobEntrySize, name,
                           "LITERAL_OFFSET");
    if (!entry) {
        return entry.error();
    }
    if (!*entry) {
        return std::optional<GlobEntry>{};
    }
    auto type = readStringAt(reader_, **entry + 4, "MIME_TYPE_OFFSET");
    auto flags = reader_.readCard32(**entry + 8, "WEIGHT");
    if (!type || !flags) {
        return platform::Error{"mime.cache literal entry is out of bounds"};
    }
    return std::optional{
        GlobEntry{*type, *flags & kGlobWeightMask, (*flags & kGlobCaseSensitiveFlag) != 0}};
}

platform::Result<platform::Done>
MimeCache::appendSuffixMatches(std::string_view name, bool acceptCaseSensitive, std::size_t limit,
                               std::vector<WeightedType>& out) const {
    return appendLongestSuffixTypes(reader_, SuffixNodes{suffixRoots_.count, suffixRoots_.first},
                                    name, acceptCaseSensitive, limit, out);
}

platform::Result<platform::Done> MimeCache::checkGlobs() const {
    if (!globsSound_) {
        std::size_t patternBytes = 0;
        globsSound_ = true;
        for (std::uint64_t i = 0; i < globs_.count && *globsSound_; ++i) {
            const std::uint64_t entry = globs_.first + i * kGlobEntrySize;
            auto pattern = readStringAt(reader_, entry, "GLOB_OFFSET");
            auto type = readStringAt(reader_, entry + 4, "MIME_TYPE_OFFSET");
            auto flags = reader_.readCard32(entry + 8, "WEIGHT");
            patternBytes += pattern ? pattern->size() + 1 : 0;
            globsSound_ = pattern && type && flags && patternBytes <= kMaxGlobPatternBytes;
        }
    }
    if (!*globsSound_) {
        return platform::Error{"mime.cache full globs are out of bounds or too long"};
    }
    return platform::Done{};
}

platform::Result<platform::Done>
MimeCache::appendGlobMatches(const std::string& name, bool acceptCaseSensitive, std::size_t limit,
                             std::vector<WeightedType>& out) const {
    if (auto sound = checkGlobs(); !sound) {
        return sound;
    }
    for (std::uint64_t i = 0; i < globs_.count && out.size() < limit; ++i) {
        const std::uint64_t entry = globs_.first + i * kGlobEntrySize;
        auto flags = reader_.readCard32(entry + 8, "WEIGHT");
        if (!flags) {
            return flags.error();
        }
        if (!acceptCaseSensitive && (*flags & kGlobCaseSensitiveFlag) != 0) {
            continue;
        }
        auto pattern = readStringAt(reader_, entry, "GLOB_OFFSET");
        if (!pattern) {
            return pattern.error();
        }
        // readString found the pattern's NUL inside the file, so its bytes end a C string.
        if (::fnmatch(pattern->data(), name.c_str(), 0) != 0) {
            continue;
        }
        auto type = readStringAt(reader_, entry + 4, "MIME_TYPE_OFFSET");
        if (!type) {
            return type.error();
        }
        out.push_back(WeightedType{*type, *flags & kGlobWeightMask});
    }
    return platform::Done{};
}

platform::Result<std::optional<MagicMatch>>
MimeCache::firstMagicMatch(std::span<const std::byte> data) const {
    MagicBudget budget(kMaxMagicWork);
    for (std::uint64_t i = 0; i < magic_.count; ++i) {
        const std::uint64_t entry = magic_.first + i * kMagicEntrySize;
        // PRIORITY, MIME_TYPE_OFFSET, N_MATCHLETS, FIRST_MATCHLET_OFFSET.
        auto record = reader_.readRecord(entry, kMagicEntrySize / 4, "MAGIC_ENTRY");
        if (!record) {
            return platform::Error{"mime.cache magic entry is out of bounds"};
        }
        const std::uint32_t priority = CacheReader::card32In(*record, 0);
        auto holds = anyMatchletHolds(reader_, CacheReader::card32In(*record, 2),
                                      CacheReader::card32In(*record, 3), data, budget);
        if (!holds) {
            return holds.error();
        }
        if (*holds) {
            auto type = readStringAt(reader_, entry + 4, "MIME_TYPE_OFFSET");
            if (!type) {
                return type.error();
            }
            return std::optional{MagicMatch{*type, priority}};
        }
    }
    return std::optional<MagicMatch>{};
}

} // namespace orvane::xdg
