#pragma once

#include "platform/result.h"
#include "platform/xdg/mime/cache_reader.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace orvane::xdg {

// How many more matchlets one sniff may visit. A cache that nests each matchlet once can never
// make a sniff visit more matchlets than its bytes can hold; past that, matchlets share
// children, which only a malformed cache does, and which could make a sniff take forever.
class MagicBudget {
  public:
    explicit MagicBudget(const CacheReader& reader) : left_(reader.size() / kMatchletSize) {}
    [[nodiscard]] bool spend() {
        if (left_ == 0) {
            return false;
        }
        --left_;
        return true;
    }

    // RANGE_START, RANGE_LENGTH, WORD_SIZE, VALUE_LENGTH, VALUE_OFFSET, MASK_OFFSET,
    // N_CHILDREN, FIRST_CHILD_OFFSET.
    static constexpr std::uint64_t kMatchletSize = 32;

  private:
    std::uint64_t left_;
};

// Whether one of the `count` matchlets from `first` holds for `data`: a matchlet holds where
// its value, masked, lies in `data` at an offset in its range and, if it has children, one of
// them holds. Nesting deeper than kMaxMagicDepth, or past the budget, is an Error.
platform::Result<bool> anyMatchletHolds(const CacheReader& reader, std::uint32_t count,
                                        std::uint64_t first, std::span<const std::byte> data,
                                        MagicBudget& budget);

} // namespace orvane::xdg
