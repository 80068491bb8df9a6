#include "platform/xdg/mime/magic_matcher.h"

#include "platform/xdg/mime/mime_cache.h"

#include <algorithm>
#include <vector>

namespace orvane::xdg {
namespace {

struct Matchlet {
    std::uint32_t rangeStart = 0;
    std::uint32_t rangeLength = 0;
    std::span<const std::byte> value;
    std::span<const std::byte> mask;
    std::uint32_t childCount = 0;
    std::uint32_t firstChild = 0;
};

std::optional<Matchlet> readMatchlet(const CacheReader& reader, std::uint64_t offset) {
    // RANGE_START, RANGE_LENGTH, WORD_SIZE, VALUE_LENGTH, VALUE_OFFSET, MASK_OFFSET,
    // N_CHILDREN, FIRST_CHILD_OFFSET: checked together, as every sniff reads hundreds.
    const auto record = reader.readRecord(offset, MagicBudget::matchletSize / 4);
    if (!record) {
        return std::nullopt;
    }
    const auto field = [&](std::size_t index) { return CacheReader::card32In(*record, index); };
    const std::uint32_t valueLength = field(3);
    const std::uint32_t maskOffset = field(5);
    const auto value = reader.readBytes(field(4), valueLength);
    if (!value) {
        return std::nullopt;
    }
    Matchlet matchlet{field(0), field(1), *value, {}, field(6), field(7)};
    if (maskOffset != 0) {
        const auto mask = reader.readBytes(maskOffset, valueLength);
        if (!mask) {
            return std::nullopt;
        }
        matchlet.mask = *mask;
    }
    return matchlet;
}

// How many leading bytes of `window` equal the value, masked: the window's size where all do.
std::size_t matchingPrefix(const Matchlet& matchlet, std::span<const std::byte> window) {
    std::size_t i = 0;
    if (matchlet.mask.empty()) {
        while (i < window.size() && matchlet.value[i] == window[i]) {
            ++i;
        }
        return i;
    }
    while (i < window.size() &&
           (matchlet.value[i] & matchlet.mask[i]) == (window[i] & matchlet.mask[i])) {
        ++i;
    }
    return i;
}

// The word size is not read: the cache stores every value as the bytes to compare, and a
// host-order word as its big-endian bytes, which xdgmime compares as they are on every host.
// Most places a value is tried differ from it in their first byte, and are passed over on that
// byte alone. Each place costs the budget what comparing it costs (the byte that differed
// counts, an empty value still costs its try), spent in one sum: a sum past the budget is
// refused exactly where one of its parts would have been. The places stop being compared once
// the sum is past what is left, so that one long masked value tried over the whole range
// cannot do more than the budget's work before it is refused.
std::optional<bool> valueInRange(const Matchlet& matchlet, std::span<const std::byte> data,
                                 MagicBudget& budget) {
    const std::size_t length = matchlet.value.size();
    const std::uint64_t start = matchlet.rangeStart;
    if (length > data.size() || start > data.size() - length) {
        return false;
    }
    // The places of the range where the whole value lies inside the data.
    const std::uint64_t end =
        std::min<std::uint64_t>(start + matchlet.rangeLength, data.size() - length + 1);
    if (length == 0) {
        if (start == end) {
            return false;
        }
        return budget.spend(1) ? std::optional(true) : std::nullopt;
    }
    const std::byte firstMask = matchlet.mask.empty() ? std::byte{0xff} : matchlet.mask[0];
    const std::byte first = matchlet.value[0] & firstMask;
    const std::uint64_t affordable = budget.left();
    std::uint64_t cost = 0;
    bool found = false;
    for (std::uint64_t at = start; at < end; ++at) {
        if ((data[at] & firstMask) != first) {
            ++cost;
            continue;
        }
        const std::size_t matching = matchingPrefix(matchlet, data.subspan(at, length));
        if (matching == length) {
            cost += length;
            found = true;
            break;
        }
        cost += matching + 1;
        if (cost > affordable) {
            break;
        }
    }
    if (!budget.spend(cost)) {
        return std::nullopt;
    }
    return found;
}

// The children still to try below one matchlet that held.
struct Frame {
    std::uint64_t first = 0;
    std::uint32_t count = 0;
    std::uint32_t next = 0;
};

std::optional<bool> treeHolds(const CacheReader& reader, std::uint64_t root,
                              std::span<const std::byte> data, MagicBudget& budget) {
    std::vector<Frame> path;
    std::uint64_t offset = root;
    for (;;) {
        if (!budget.spend(MagicBudget::matchletSize)) {
            return std::nullopt;
        }
        const auto matchlet = readMatchlet(reader, offset);
        if (!matchlet) {
            return std::nullopt;
        }
        const auto holds = valueInRange(*matchlet, data, budget);
        if (!holds) {
            return std::nullopt;
        }
        if (*holds) {
            if (matchlet->childCount == 0) {
                return true;
            }
            // The matchlet is at depth path.size() + 1; its children one deeper.
            if (path.size() + 2 > maxMagicDepth) {
                return std::nullopt;
            }
            path.push_back(Frame{matchlet->firstChild, matchlet->childCount, 0});
        }
        while (!path.empty() && path.back().next == path.back().count) {
            path.pop_back();
        }
        if (path.empty()) {
            return false;
        }
        Frame& frame = path.back();
        offset = frame.first + std::uint64_t{frame.next} * MagicBudget::matchletSize;
        ++frame.next;
    }
}

} // namespace

std::optional<MatchletValue> matchletValue(const CacheReader& reader, std::uint64_t offset) {
    const auto matchlet = readMatchlet(reader, offset);
    if (!matchlet) {
        return std::nullopt;
    }
    return MatchletValue{matchlet->rangeStart, matchlet->rangeLength, matchlet->value,
                         !matchlet->mask.empty(), matchlet->childCount};
}

std::optional<bool> anyMatchletHolds(const CacheReader& reader, std::uint32_t count,
                                     std::uint64_t first, std::span<const std::byte> data,
                                     MagicBudget& budget) {
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto holds = treeHolds(reader, first + i * MagicBudget::matchletSize, data, budget);
        if (!holds || *holds) {
            return holds;
        }
    }
    return false;
}

} // namespace orvane::xdg
