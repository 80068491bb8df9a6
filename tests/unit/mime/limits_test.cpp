/*
 * Builds MIME caches with CacheBuilder and sizes them from the constants in limits.h, so that one
 * test meets a limit exactly and then passes it by one. The lookup tests hand the finished bytes
 * over in memory through databaseOf, while the two Load tests write them to a temporary tree and
 * name its directories. A cache past its limit shows as an empty answer, or as the answer of a
 * backup cache placed after it.
 */
#include "platform/xdg/mime/limits.h"
#include "platform/xdg/mime/mime_database.h"
#include "tests/support/cache_builder.h"
#include "tests/support/fixture_tools.h"
#include "tests/support/temp_tree.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

// Each limit of the MIME database at its edge: a cache just inside it answers, one just past
// it counts as absent, and a cache behind it answers in its place.
namespace orvane::xdg {
namespace {

using testing::numbered;

using testing::CacheBuilder;
using Types = std::vector<std::string>;

std::span<const std::byte> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
}

// The cache under test goes first and the backup second. The spans point into the callers'
// strings, so each test keeps those in scope while it uses the database.
MimeDatabase databaseOf(const std::vector<const std::string*>& caches) {
    std::vector<std::span<const std::byte>> spans;
    spans.reserve(caches.size());
    for (const std::string* cache : caches) {
        spans.push_back(bytesOf(*cache));
    }
    return MimeDatabase::fromBytes(spans);
}

// A cache behind the one under test, whose answers show where that one was left out.
std::string backupCache() {
    // The literal "file" serves the test of string lengths, and "*.orv" the test of globs, which
    // asks for "x.orv".
    CacheBuilder cache;
    const std::uint32_t type = cache.string("application/x-backup");
    cache.literals = {{cache.string("file"), type}};
    const std::uint32_t pattern = cache.string("*.orv");
    cache.globs = {{pattern, type}};
    return cache.finish();
}

TEST(MimeLimits, AStringIsReadUpToItsLongestLength) {
    const std::string backup = backupCache();
    for (const std::size_t length : {maxCacheString, maxCacheString + 1}) {
        SCOPED_TRACE(length);
        CacheBuilder cache;
        // The prefix takes two characters, so the type is exactly `length` long: a limit of 10
        // would give "x/" and eight 't's.
        const std::string type = "x/" + std::string(length - 2, 't');
        cache.literals = {{cache.string("file"), cache.string(type)}};
        const std::string bytes = cache.finish();

        const MimeDatabase database = databaseOf({&bytes, &backup});

        EXPECT_EQ(database.typesForFileName("file"),
                  length <= maxCacheString ? Types{type} : Types{"application/x-backup"});
    }
}

// Magic entries that each cost 32 bytes for the matchlet and the bytes compared at 1,024
// places of 2,047 'A's, then one entry that matches.
std::string costlyMagic(std::size_t costlyEntries, const std::string& costlyValue) {
    CacheBuilder cache;
    const std::uint32_t slow = cache.string("application/x-slow");
    const std::uint32_t found = cache.string("application/x-found");
    const std::uint32_t value = cache.bytes(costlyValue);
    const std::uint32_t mask = cache.bytes(std::string(1024, '\xff'));
    // The last of the 1,024 places starts at 1023 and its value ends at 1023 + 1024 = 2047, the
    // length of the data, so no place is cut off and each entry costs its full amount.
    const std::uint32_t costly = cache.matchlets({{.rangeStart = 0,
                                                   .rangeLength = 1024,
                                                   .valueLength = 1024,
                                                   .value = value,
                                                   .mask = mask}});
    const std::uint32_t cheap = cache.matchlets({{.valueLength = 4, .value = cache.bytes("AAAA")}});
    cache.maxExtent = 2048;
    cache.magic.assign(costlyEntries, {60, slow, 1, costly});
    // Stands last with the same leading 60 as the others, so it is found only when the budget
    // outlasts the costly entries ahead of it.
    cache.magic.push_back({60, found, 1, cheap});
    return cache.finish();
}

TEST(MimeLimits, OneSniffLooksAtNoMoreBytesThanTheBudget) {
    struct Row {
        const char* sentence;
        std::string costlyValue;
        std::uint64_t perPlace; // the bytes compared at each place
    };
    const std::vector<Row> rows = {
        {"All but the last byte match at each place.", std::string(1023, 'A') + 'B', 1024},
        {"The first byte differs at each place, and counts alone.", 'B' + std::string(1023, 'A'),
         1},
    };
    const std::string data(2047, 'A');
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sentence);
        // In the first row this is 32 + 1024 × 1024 = 1,048,608, in the second 32 + 1024 = 1,056.
        const std::uint64_t perEntry = 32 + 1024 * row.perPlace;
        // The 36 set aside pay for the closing entry: 32 for its matchlet and 4 for "AAAA". As the
        // division rounds down, `inside` costly entries leave at least that much, and one more
        // does not.
        const std::size_t inside = (maxMagicWork - 36) / perEntry;
        for (const std::size_t entries : {inside, inside + 1}) {
            SCOPED_TRACE(entries);
            const std::string bytes = costlyMagic(entries, row.costlyValue);

            const auto sniffed = databaseOf({&bytes}).sniff(bytesOf(data));

            if (entries == inside) {
                ASSERT_TRUE(sniffed);
                EXPECT_EQ(sniffed->type, "application/x-found");
            } else {
                EXPECT_FALSE(sniffed) << "the cache is left out once past the budget";
            }
        }
    }
}

TEST(MimeLimits, FullGlobsAreMatchedUpToTheirPatternBytes) {
    const std::string backup = backupCache();
    // 255 bytes that match "x.orv": with its NUL each takes 256 of the budget.
    const std::string pattern = "*.[" + std::string(249, 'o') + "]rv";
    ASSERT_EQ(pattern.size(), 255U);
    const std::size_t inside = maxGlobPatternBytes / 256;
    for (const std::size_t globs : {inside, inside + 1}) {
        SCOPED_TRACE(globs);
        CacheBuilder cache;
        const CacheBuilder::Glob glob{cache.string(pattern), cache.string("application/x-many")};
        // The same glob many times over: each copy uses up budget, yet the type comes back once.
        cache.globs.assign(globs, glob);
        const std::string bytes = cache.finish();

        const MimeDatabase database = databaseOf({&bytes, &backup});

        // The backup's "*.orv" matches this name too, so the first answer also shows that its type
        // is not added.
        EXPECT_EQ(database.typesForFileName("x.orv"),
                  globs == inside ? Types{"application/x-many"} : Types{"application/x-backup"});
    }
}

TEST(MimeLimits, AParentListIsReadUpToItsLongestLength) {
    for (const std::size_t length : {maxParentList, maxParentList + 1}) {
        SCOPED_TRACE(length);
        CacheBuilder cache;
        const std::uint32_t parent = cache.string("application/x-parent");
        // A list starts with its count, and the resize fills in the entries behind it: a length of
        // 3 gives {3, parent, parent, parent}.
        std::vector<std::uint32_t> list{static_cast<std::uint32_t>(length)};
        list.resize(length + 1, parent);
        cache.parents = {{cache.string("application/x-child"), cache.card32s(list)}};
        const std::string bytes = cache.finish();

        const MimeDatabase database = databaseOf({&bytes});

        // The repeats fold into one parent. With no backup behind this cache, a list past the
        // limit leaves the answer empty.
        EXPECT_EQ(database.parentsOf("application/x-child"),
                  length <= maxParentList ? Types{"application/x-parent"} : Types{});
    }
}

// A chain x/t0000 → x/t0001 → … whose every step costs two pairs: asking the cache, and the
// one parent it gives.
TEST(MimeLimits, TheSubclassWalkLooksAtNoMorePairsThanItsBound) {
    // With a bound of 10 the chain would have 6 links: x/t00005 is 5 steps and 10 pairs away, just
    // allowed, while x/t00006 would take 12.
    constexpr std::size_t chainLength = maxSubclassPairs / 2 + 1;
    CacheBuilder cache;
    std::vector<std::uint32_t> types;
    for (std::size_t i = 0; i <= chainLength; ++i) {
        types.push_back(cache.string(numbered("x/t%05zu", i)));
    }
    for (std::size_t i = 0; i < chainLength; ++i) {
        cache.parents.push_back({types[i], cache.card32s({1, types[i + 1]})});
    }
    const std::string bytes = cache.finish();
    const MimeDatabase database = databaseOf({&bytes});

    EXPECT_TRUE(database.isSubclass("x/t00000", numbered("x/t%05zu", chainLength - 1)));
    EXPECT_FALSE(database.isSubclass("x/t00000", numbered("x/t%05zu", chainLength)))
        << "one step past the bound finds no relation";
    // The same end from one step nearer. It is found, so the refusal above came from the bound and
    // not from a gap in the chain, and it did not put the cache out of use.
    EXPECT_TRUE(database.isSubclass("x/t00001", numbered("x/t%05zu", chainLength)));
}

TEST(MimeLimits, ATypeHasUpToTheMostAliases) {
    for (const std::size_t count : {maxAliases, maxAliases + 1}) {
        SCOPED_TRACE(count);
        CacheBuilder cache;
        const std::uint32_t type = cache.string("application/x-type");
        Types expected;
        for (std::size_t i = 0; i < count; ++i) {
            expected.push_back(numbered("application/x-alias-%03zu", i));
            cache.aliases.push_back({cache.string(expected.back()), type});
        }
        const std::string bytes = cache.finish();

        const MimeDatabase database = databaseOf({&bytes});

        // The comparison includes order, so the aliases have to come back as they were added. One
        // too many empties the list instead of cutting it short.
        EXPECT_EQ(database.aliasesOf(std::vector<std::string>{"application/x-type"}).front(),
                  count <= maxAliases ? expected : Types{});
    }
}

// A cache that knows one literal file name, "<name>", as the type "x/<name>".
std::string literalCache(const std::string& name, std::size_t padding = 0) {
    CacheBuilder cache;
    cache.literals = {{cache.string(name), cache.string("x/" + name)}};
    if (padding > 0) {
        cache.bytes(std::string(padding, '\0'));
    }
    return cache.finish();
}

TEST(MimeLimits, LoadReadsNoMoreCachesThanTheMostAndEachFileOnce) {
    const testing::TempTree tree;
    std::vector<std::string> dirs;
    for (std::size_t i = 0; i <= maxCaches; ++i) {
        const std::string name = numbered("c%02zu", i);
        tree.write(name + "/mime/mime.cache", literalCache(name));
        dirs.push_back(tree.path(name));
    }
    // Named again, and through a link: neither counts as another cache.
    tree.symlink(tree.path("c00"), "link");
    // With a most of 3 the full list would be c00, link, c00, c01, c02, c03. If repeats counted,
    // the first three would fill every place and c02, the last one allowed, would be lost.
    std::vector<std::string> repeated{tree.path("c00"), tree.path("link"), tree.path("c00")};
    repeated.insert(repeated.end(), dirs.begin() + 1, dirs.end() - 1);
    repeated.push_back(dirs.back());

    const MimeDatabase all = MimeDatabase::load(dirs);
    const MimeDatabase deduplicated = MimeDatabase::load(repeated);

    const std::string last = numbered("c%02zu", maxCaches - 1);
    const std::string past = numbered("c%02zu", maxCaches);
    EXPECT_EQ(all.typesForFileName(last), Types{"x/" + last});
    EXPECT_EQ(all.typesForFileName(past), Types{}) << "the cache past the most is not read";
    EXPECT_EQ(deduplicated.typesForFileName(last), Types{"x/" + last});
    EXPECT_EQ(deduplicated.typesForFileName(past), Types{});
    EXPECT_EQ(deduplicated.typesForFileName("c00"), Types{"x/c00"});
}

TEST(MimeLimits, LoadReadsCachesUpToTheirTotalSize) {
    const testing::TempTree tree;
    // Each file is this padding plus its header and strings, so two fit in the total and three do
    // not, even where the division rounds down.
    const std::size_t third = maxTotalCacheSize / 3;
    for (const char* name : {"a", "b", "c"}) {
        tree.write(std::string(name) + "/mime/mime.cache", literalCache(name, third));
    }
    tree.write("small/mime/mime.cache", literalCache("small"));

    const MimeDatabase database =
        MimeDatabase::load({tree.path("a"), tree.path("b"), tree.path("c"), tree.path("small")});

    EXPECT_EQ(database.typesForFileName("b"), Types{"x/b"});
    EXPECT_EQ(database.typesForFileName("c"), Types{}) << "the third would pass the total";
    // Answers only if a refused cache adds nothing to the running total and does not end the
    // loading.
    EXPECT_EQ(database.typesForFileName("small"), Types{"x/small"}) << "a later one fits";
}

// What a lookup finds broken stays out of the lookups after it: here the magic, which looks at
// too much, takes the cache's globs with it.
TEST(MimeLimits, ACacheFoundBrokenCountsAsAbsentFromThenOn) {
    CacheBuilder cache;
    const std::uint32_t value = cache.bytes(std::string(1023, 'A') + 'B');
    const std::uint32_t matchlet = cache.matchlets(
        {{.rangeStart = 0, .rangeLength = 1024, .valueLength = 1024, .value = value}});
    const std::uint32_t type = cache.string("application/x-named");
    cache.globs = {{cache.string("*.named"), type}};
    // Each entry costs 32 + 1024 × 1024, so twenty come to 20,972,160. The count is fixed, and the
    // test relies on maxMagicWork staying below that.
    cache.magic.assign(20, {50, type, 1, matchlet});
    const std::string bytes = cache.finish();
    const MimeDatabase database = databaseOf({&bytes});

    EXPECT_EQ(database.typesForFileName("a.named"), Types{"application/x-named"});
    // No entry matches this data in any case, so the empty result alone would not tell a spent
    // budget from a plain miss. The same glob lookup before and after it does.
    EXPECT_FALSE(database.sniff(bytesOf(std::string(2047, 'A'))));
    EXPECT_EQ(database.typesForFileName("a.named"), Types{});
}

} // namespace
} // namespace orvane::xdg
