/*
 * Runs anyMatchletHolds and matchletValue on small caches from CacheBuilder, with no database in
 * between. Three results are told apart: true, false for a value that is not there, and nullopt
 * for a cache that is broken or costs more than its budget. Single matchlets go through rule() and
 * holds(), which build a cache for each call; the other tests lay out their own and keep its bytes
 * alive while the reader views them.
 */
#include "platform/xdg/mime/limits.h"
#include "platform/xdg/mime/magic_matcher.h"
#include "tests/support/cache_builder.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Matchlets laid out field by field and tried on data directly: where a range meets the end of
// the data, what a mask lets through, how children count, and what the budget allows.
namespace orvane::xdg {
namespace {

using testing::CacheBuilder;
using Matchlet = CacheBuilder::Matchlet;

std::span<const std::byte> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
}

// One matchlet looking for `value` (under `mask` where one is given) at the places from
// `start`, `length` of them.
struct Rule {
    std::string value;
    std::uint32_t start = 0;
    std::uint32_t length = 1;
    // Empty means no mask. A mask of zero bytes is another matter and has to be given with its
    // length, as a NUL ends a plain literal.
    std::string mask;
};

Rule rule(std::string value, std::uint32_t start, std::uint32_t length = 1, std::string mask = {}) {
    return Rule{std::move(value), start, length, std::move(mask)};
}

// Whether the rule holds for `data`, with `budget` bytes to spend.
std::optional<bool> holds(const Rule& rule, std::string_view data,
                          std::uint64_t budget = maxMagicWork) {
    CacheBuilder cache;
    const auto valueLength = static_cast<std::uint32_t>(rule.value.size());
    Matchlet matchlet{rule.start, rule.length, valueLength, cache.bytes(rule.value)};
    if (!rule.mask.empty()) {
        matchlet.mask = cache.bytes(rule.mask);
    }
    const std::uint32_t first = cache.matchlets({matchlet});
    const std::string file = cache.finish();
    MagicBudget left(budget);
    return anyMatchletHolds(CacheReader(bytesOf(file)), 1, first, bytesOf(data), left);
}

struct RuleCase {
    const char* says;
    Rule rule;
    std::string data;
    bool expected;
};

TEST(MagicMatcher, TriesAValueAtEachPlaceOfItsRangeInsideTheData) {
    // A range covers the places from start to start + length - 1: "AB" with 0 and 3 is tried at 0,
    // 1 and 2, and found at 2. In the last row 1 + 0xFFFFFFFF is 0x100000000, which would wrap to
    // 0 in 32 bits and leave no places.
    const std::vector<RuleCase> cases = {
        {"A value at the range's one place.", rule("AB", 2), "xxABxx", true},
        {"The same value one place off.", rule("AB", 1), "xxABxx", false},
        {"A value found at the last place of its range.", rule("AB", 0, 3), "xxABxx", true},
        {"A range that ends one place before it.", rule("AB", 0, 2), "xxABxx", false},
        {"A value that ends at the data's last byte.", rule("AB", 0, 100), "xxxxAB", true},
        {"A range that starts where the value ends the data.", rule("AB", 4), "xxxxAB", true},
        {"A value the end of the data cuts short.", rule("AB", 0, 100), "xxxxxA", false},
        {"A range that starts past the end.", rule("AB", 10, 100), "xxxxAB", false},
        {"A value longer than the data.", rule("ABC", 0, 10), "AB", false},
        {"Empty data holds no value.", rule("A", 0, 10), "", false},
        {"An empty value holds at any place of the data.", rule("", 3), "xxxx", true},
        {"Even at the end of the data.", rule("", 4), "xxxx", true},
        {"But not past it.", rule("", 5), "xxxx", false},
        {"Nor where the range has no place.", rule("", 0, 0), "xxxx", false},
        {"A range of no places never holds.", rule("A", 0, 0), "A", false},
        {"A range that runs past 4 GiB of places is cut at the data.", rule("B", 1, 0xFFFFFFFF),
         "AAB", true},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.says);
        // Compares an optional with a bool, so nullopt fails even the rows that expect false: a
        // miss must not look like a broken cache.
        EXPECT_EQ(holds(c.rule, c.data), c.expected);
    }
}

TEST(MagicMatcher, ComparesOnlyTheBitsOfItsMask) {
    // Data and value are both masked: 0x5F & 0xF0 is 0x50, but 0x6F & 0xF0 is 0x60. The '?' under
    // a zero byte matches 'z' because its own bits drop out too. At the later place, 0xAF & 0x0F
    // is 0x0F, and the 0x01 after it counts in full.
    const std::vector<RuleCase> cases = {
        {"The bits of the mask that the data shares.", rule("\x50", 0, 1, "\xF0"), "\x5F", true},
        {"A bit of the mask that differs.", rule("\x50", 0, 1, "\xF0"), "\x6F", false},
        {"A first byte masked away matches any byte.", rule("?B", 0, 1, std::string("\0\xFF", 2)),
         "zB", true},
        {"While the byte after it still counts.", rule("?B", 0, 1, std::string("\0\xFF", 2)), "zC",
         false},
        {"A masked value is found at a later place.", rule("\x0F\x01", 0, 4, "\x0F\xFF"),
         std::string("\0\xAF\x01", 3), true},
        {"A mask of no bits matches whatever lies in range.",
         rule("abc", 0, 1, std::string(3, '\0')), "xyz", true},
        {"But not past the data's end.", rule("abc", 0, 1, std::string(3, '\0')), "xy", false},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.says);
        EXPECT_EQ(holds(c.rule, c.data), c.expected);
    }
}

// A parent "AB" at 0 with two children: "X" at 2 and "Y" at 3.
struct Family {
    std::string file;
    std::uint32_t first = 0;
};

Family family() {
    CacheBuilder cache;
    const std::uint32_t ab = cache.bytes("AB");
    const std::uint32_t x = cache.bytes("X");
    const std::uint32_t y = cache.bytes("Y");
    // The children are laid out before their parent, which needs their offset. They sit side by
    // side, so one offset and a count reach both.
    const std::uint32_t children = cache.matchlets({{2, 1, 1, x}, {3, 1, 1, y}});
    const std::uint32_t first = cache.matchlets({{0, 1, 2, ab, 0, 2, children}});
    return Family{cache.finish(), first};
}

TEST(MagicMatcher, AParentHoldsThroughOneOfItsChildren) {
    const Family tree = family();
    const CacheReader reader(bytesOf(tree.file));
    const auto treeHolds = [&](std::string_view data) {
        // A new budget for each call, as matching spends from the one it is given.
        MagicBudget budget(maxMagicWork);
        return anyMatchletHolds(reader, 1, tree.first, bytesOf(data), budget);
    };
    // Three bytes leave no room for "Y" at 3, so the first child is enough by itself.
    EXPECT_EQ(treeHolds("ABX"), true);
    EXPECT_EQ(treeHolds("AB?Y"), true) << "the second child";
    EXPECT_EQ(treeHolds("AB??"), false) << "the parent alone";
    EXPECT_EQ(treeHolds("?BX"), false) << "the children without the parent";
}

TEST(MagicMatcher, SpendsTheBudgetOnEachMatchletAndEachByteCompared) {
    // The matchlet's 32 bytes, then one for each place passed over on its first byte and the
    // two of the value where it is found.
    const Rule abInRange = rule("AB", 0, 100);
    // With 32 for the matchlet this is 38: places 0 to 3 cost one byte each, and "AB" at 4 costs
    // two.
    const std::uint64_t cost = MagicBudget::matchletSize + 4 + 2;
    EXPECT_EQ(holds(abInRange, "xxxxAB", cost), true);
    EXPECT_EQ(holds(abInRange, "xxxxAB", cost - 1), std::nullopt)
        << "a byte short is a broken cache";
    // Too little for the matchlet itself, whatever the data holds.
    EXPECT_EQ(holds(abInRange, "xxxxAB", MagicBudget::matchletSize - 1), std::nullopt);
    // A place that shares the first byte costs the bytes that matched and the one that did
    // not: "A?" costs two, then four places of one and the value's two.
    EXPECT_EQ(holds(abInRange, "A?xxxAB", MagicBudget::matchletSize + 2 + 4 + 2), true);
    // One less than the 40 spent above: 32, then 2 at place 0, 1 at each of places 1 to 4, and 2
    // at place 5.
    EXPECT_EQ(holds(abInRange, "A?xxxAB", MagicBudget::matchletSize + 2 + 4 + 1), std::nullopt);
    // Not found: every place tried is spent.
    EXPECT_EQ(holds(abInRange, "xxxxxx", MagicBudget::matchletSize + 5), false);
}

TEST(MagicMatcher, AMatchletOutsideTheFileIsABrokenCache) {
    CacheBuilder cache;
    const std::uint32_t value = cache.bytes("AB");
    const std::uint32_t valuePastTheEnd = cache.matchlets({{0, 1, 2, 0x7FFFFFF0}});
    const std::uint32_t maskPastTheEnd = cache.matchlets({{0, 1, 2, value, 0x7FFFFFF0}});
    // Longer than the data as well, which gives false when the value lies inside the file. Here
    // nullopt is expected, so the file's bounds have to count first.
    const std::uint32_t valueLongerThanTheFile = cache.matchlets({{0, 1, 0xFFFFFFFF, value}});
    // The value is in the file and matches the start of "ABAB", so only the child's offset is at
    // fault.
    const std::uint32_t childrenPastTheEnd = cache.matchlets({{0, 1, 2, value, 0, 1, 0x7FFFFFF0}});
    // The value serves as its own mask, since two bytes inside the file are all the mask needs.
    const std::uint32_t masked = cache.matchlets({{1, 3, 2, value, value}});
    const std::string file = cache.finish();
    const CacheReader reader(bytesOf(file));
    const auto size = static_cast<std::uint32_t>(file.size());
    // At `size` nothing is left to read, and at `size - 16` only half of a matchlet's 32 bytes.
    for (const std::uint32_t first : {valuePastTheEnd, maskPastTheEnd, valueLongerThanTheFile,
                                      childrenPastTheEnd, size, size - 16, value + 2}) {
        SCOPED_TRACE(first);
        MagicBudget budget(maxMagicWork);
        EXPECT_EQ(anyMatchletHolds(reader, 1, first, bytesOf("ABAB"), budget), std::nullopt);
    }
    // matchletValue takes no data and no budget, yet refuses offsets outside the file in the same
    // way.
    EXPECT_FALSE(matchletValue(reader, size).has_value());
    EXPECT_FALSE(matchletValue(reader, valuePastTheEnd).has_value());
    const std::optional<MatchletValue> read = matchletValue(reader, masked);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->rangeStart, 1U);
    EXPECT_EQ(read->rangeLength, 3U);
    EXPECT_EQ(read->value.size(), 2U);
    EXPECT_TRUE(read->masked);
    EXPECT_EQ(read->childCount, 0U);
}

} // namespace
} // namespace orvane::xdg
