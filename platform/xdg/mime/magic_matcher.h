#pragma once

#include "platform/xdg/mime/cache_reader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace orvane::xdg {

// How many more bytes one sniff may look at: each matchlet visited counts its own bytes, each
// place its value is tried the bytes compared there. Matchlets that share children, long
// masked values tried over long ranges and entries that repeat one rule all spend it, so no
// cache can make a sniff take longer than this many bytes take to compare.
class MagicBudget {
  public:
    explicit MagicBudget(std::uint64_t bytes) : left_(bytes) {}
    [[nodiscard]] bool spend(std::uint64_t bytes) {
        if (bytes > left_) {
            left_ = 0;
            return false;
        }
        left_ -= bytes;
        return true;
    }
    // What may still be spent.
    [[nodiscard]] std::uint64_t left() const { return left_; }

    // RANGE_START, RANGE_LENGTH, WORD_SIZE, VALUE_LENGTH, VALUE_OFFSET, MASK_OFFSET,
    // N_CHILDREN, FIRST_CHILD_OFFSET.
    static constexpr std::uint64_t matchletSize = 32;

  private:
    std::uint64_t left_;
};

// Whether one of the `count` matchlets from `first` holds for `data`: a matchlet holds where
// its value, masked, lies in `data` at an offset in its range and, if it has children, one of
// them holds. Nothing where the cache is broken: a matchlet out of bounds, nesting deeper than
// maxMagicDepth, or rules that look at more than the budget.
// What the matchlet at `offset` looks for; nothing where it is out of bounds.
struct MatchletValue {
    std::uint32_t rangeStart = 0;
    std::uint32_t rangeLength = 0;
    std::span<const std::byte> value;
    bool masked = false;
    std::uint32_t childCount = 0;
};
std::optional<MatchletValue> matchletValue(const CacheReader& reader, std::uint64_t offset);

std::optional<bool> anyMatchletHolds(const CacheReader& reader, std::uint32_t count,
                                     std::uint64_t first, std::span<const std::byte> data,
                                     MagicBudget& budget);

} // namespace orvane::xdg
