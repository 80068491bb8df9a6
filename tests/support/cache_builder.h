#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Writes mime.cache files field by field, for the caches that update-mime-database never
// writes: entries that share one string, lists thousands long, rules made to be slow. Offsets
// returned are where the piece lies in the finished file.
namespace orvane::testing {

class CacheBuilder {
  public:
    CacheBuilder();

    // A NUL-terminated string; its offset.
    std::uint32_t string(std::string_view text);
    // Raw bytes, 4-aligned; their offset.
    std::uint32_t bytes(std::string_view raw);
    // A list of CARD32 values (a parent list: its count first), 4-aligned; its offset.
    std::uint32_t card32s(const std::vector<std::uint32_t>& values);

    struct Pair {
        std::uint32_t key;   // the alias, or the type whose parents these are
        std::uint32_t value; // the canonical type, or the parent list
    };
    struct Glob {
        std::uint32_t pattern;
        std::uint32_t type;
        std::uint32_t weight = 50;
    };
    struct Matchlet {
        std::uint32_t rangeStart = 0;
        std::uint32_t rangeLength = 1;
        std::uint32_t valueLength = 0;
        std::uint32_t value = 0;
        std::uint32_t mask = 0; // 0: none
        std::uint32_t childCount = 0;
        std::uint32_t firstChild = 0;
    };
    struct MagicEntry {
        std::uint32_t priority;
        std::uint32_t type;
        std::uint32_t matchletCount;
        std::uint32_t firstMatchlet;
    };

    // Matchlets laid out one after the other, as children are; the offset of the first.
    std::uint32_t matchlets(const std::vector<Matchlet>& run);

    // The sections, each in the order given (sorted where lookups halve them). Sections not
    // set are empty.
    std::vector<Pair> aliases;
    std::vector<Pair> parents;
    std::vector<Glob> literals;
    std::vector<Glob> globs;
    std::uint32_t maxExtent = 0;
    std::vector<MagicEntry> magic;

    // The whole file: header, the pieces added, then the section lists.
    [[nodiscard]] std::string finish() const;

  private:
    void align();
    std::string body_;
};

} // namespace orvane::testing
