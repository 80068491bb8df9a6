#pragma once

#include "platform/xdg/files/mapped_file.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::xdg {

class MimeCache;
struct MagicMatch;

// A glob that a file name matched, as the account of a query tells it.
struct GlobMatch {
    std::string type;
    std::string pattern;
    unsigned weight = 0;
    bool caseSensitive = false;
    // The mime.cache that holds the glob.
    std::string cache;
};

// The magic rule that typed some content, as the account of a query tells it.
struct SniffRule {
    std::uint32_t rangeStart = 0;
    std::uint32_t rangeLength = 0;
    std::string value;
    bool masked = false;
    std::uint32_t nested = 0;
    std::string cache;
};

// The shared-mime-info database: the mime.cache of each data directory, merged, earlier
// directories first. A cache that is missing, broken, or past one of the limits in limits.h is
// left out as if absent; one found broken by a lookup is left out of every later one too.
class MimeDatabase {
  public:
    // Maps <dir>/mime/mime.cache for each of `dataDirs`, in order, each file once.
    static MimeDatabase load(const std::vector<std::string>& dataDirs);
    // A database over caches already in memory, earlier first; for tests and fuzzing. The
    // bytes must outlive the database.
    static MimeDatabase fromBytes(const std::vector<std::span<const std::byte>>& caches);

    // The canonical name of a type: the first cache that lists it as an alias decides; a type
    // that is no alias is returned as it is.
    [[nodiscard]] std::string unalias(std::string_view type) const;

    // Every name that resolves to each (canonical) type as an alias, without repeats, one
    // list per type: one pass over each cache's aliases, however many types are asked about.
    [[nodiscard]] std::vector<std::vector<std::string>>
    aliasesOf(const std::vector<std::string>& types) const;

    // The direct parents of the (unaliased) type, merged over the caches without repeats.
    [[nodiscard]] std::vector<std::string> parentsOf(std::string_view type) const;

    // Whether `type` is `base` or derives from it (aliases resolved; every text/* derives from
    // text/plain, and everything but inode/* from application/octet-stream).
    [[nodiscard]] bool isSubclass(std::string_view type, std::string_view base) const;

    // The types whose globs match the file name, best first: literals, then suffixes, then
    // other globs; higher weight first.
    // Where `matches` is given, every glob that matched is added to it, in the order found.
    [[nodiscard]] std::vector<std::string>
    typesForFileName(std::string_view fileName, std::vector<GlobMatch>* matches = nullptr) const;

    struct Sniffed {
        std::string type;
        unsigned priority = 0;
    };
    // The type whose magic matches the data with the highest priority, or nothing. Where
    // `rule` is given, it is set to the rule that matched.
    [[nodiscard]] std::optional<Sniffed> sniff(std::span<const std::byte> data,
                                               SniffRule* rule = nullptr) const;

    // The most bytes any magic rule looks at.
    [[nodiscard]] std::size_t maxExtent() const;

    MimeDatabase(MimeDatabase&&) noexcept;
    MimeDatabase& operator=(MimeDatabase&&) noexcept;
    ~MimeDatabase();

  private:
    MimeDatabase();
    // The rule by which cache `cache` typed `data`, told in full.
    [[nodiscard]] SniffRule describeRule(std::size_t cache, const MagicMatch& match,
                                         std::span<const std::byte> data) const;
    std::vector<MappedFile> files_;
    std::vector<MimeCache> caches_;
    // Where each cache was read from, kept where an account of the query is written.
    std::vector<std::string> locations_;
    [[nodiscard]] std::string locationOf(std::size_t cache) const;
    // Which caches a lookup found broken: they count as absent from then on.
    mutable std::vector<bool> broken_;
};

} // namespace orvane::xdg
