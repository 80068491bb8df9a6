#include "tests/support/cache_builder.h"
#include "tests/support/end_to_end.h"
#include "tests/support/listing.h"
#include "tests/support/process.h"
#include "tests/support/xdg_tree.h"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Caches made to exhaust the reader, each in the user's data directory in front of an intact
// system database. Each is large enough that work growing with its size times the number of
// its entries would take minutes; bounded work takes milliseconds, so the generous time-out
// tells the two apart without timing anything.
namespace orvane::testing {
namespace {

// Each query runs as asked plainly and with its account (ORVANE_EXPLAIN=1), which must hold
// the same bounds.
class EndToEndHostileCache : public EndToEndTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        if (GetParam()) {
            environment["ORVANE_EXPLAIN"] = "1";
        }
    }

    void buildTree() override {
        editor = xdg.addApplication(xdg.systemData, "editor.desktop", "Editor", "text/plain;");
        xdg.indexApplications();
        // No name glob matches "notes": its type comes from its content, which no magic
        // matches and which is text.
        notes = xdg.tree.write("notes", std::string(4096, 'A'));
    }

    void putUserCache(const std::string& bytes) const {
        xdg.tree.write(xdg.dataHome + "/mime/mime.cache", bytes);
    }

    std::string editor;
    std::string notes;
};

// Every magic entry of a 256 KiB cache names one matchlet: a masked 2 KiB value tried at each
// of 2 KiB places, matching all but its last byte at every one. One sniff of it would compare
// about 4 million bytes per entry, 16,000 times.
TEST_P(EndToEndHostileCache, MagicThatComparesTooManyBytesLeavesTheCacheOut) {
    constexpr std::size_t valueLength = 2048;
    CacheBuilder cache;
    const std::uint32_t type = cache.string("application/x-slow");
    const std::uint32_t value = cache.bytes(std::string(valueLength - 1, 'A') + 'B');
    const std::uint32_t mask = cache.bytes(std::string(valueLength, '\xff'));
    const std::uint32_t matchlet = cache.matchlets({{.rangeStart = 0,
                                                     .rangeLength = valueLength,
                                                     .valueLength = valueLength,
                                                     .value = value,
                                                     .mask = mask}});
    cache.maxExtent = 2 * valueLength;
    cache.magic.assign(16000, {50, type, 1, matchlet});
    putUserCache(cache.finish());

    const RunResult result = orvane({notes}, boundedQuery());

    EXPECT_EQ(result.exitStatus, 0) << result;
    EXPECT_EQ(result.out, listing({{editor, "Editor"}}));
}

// A 15 MiB cache whose alias entries, or full-glob entries, all point at one string that runs
// to the end of the file: each read would look through 6 MiB for its end, 750,000 times.
TEST_P(EndToEndHostileCache, EntriesThatShareAStringRunningToTheEndLeaveTheCacheOut) {
    constexpr std::size_t entryCount = 750000;
    for (const bool aliases : {true, false}) {
        SCOPED_TRACE(aliases ? "alias entries" : "full-glob entries");
        CacheBuilder cache;
        const std::uint32_t endless = cache.string(std::string(6U << 20, 'a'));
        if (aliases) {
            cache.aliases.assign(entryCount, {endless, endless});
        } else {
            cache.globs.assign(entryCount, {endless, endless, 50});
        }
        putUserCache(cache.finish());

        const RunResult result = orvane({notes}, boundedQuery());

        EXPECT_EQ(result.exitStatus, 0) << result;
        EXPECT_EQ(result.out, listing({{editor, "Editor"}}));
    }
}

// 40,000 types in ten groups of 4,000; the parents of each type are a group, and the first
// group holds a type of every group. Asking whether one of them derives from a type outside
// them would walk 160 million pairs.
TEST_P(EndToEndHostileCache, AParentGraphMadeToBeWalkedIsWalkedAShortWay) {
    constexpr std::size_t typeCount = 40000;
    constexpr std::size_t groupSize = 4000;
    CacheBuilder cache;
    std::vector<std::uint32_t> types;
    for (std::size_t i = 0; i < typeCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "application/x-h%05zu", i);
        types.push_back(cache.string(name));
    }
    std::vector<std::uint32_t> groups;
    for (std::size_t group = 0; group < typeCount / groupSize; ++group) {
        std::vector<std::uint32_t> list{groupSize};
        for (std::size_t i = 0; i < groupSize; ++i) {
            // The first group's i-th type is a type of group i % 10; the others their own.
            list.push_back(types[group == 0 ? i % 10 * groupSize + i / 10 : group * groupSize + i]);
        }
        groups.push_back(cache.card32s(list));
    }
    for (std::size_t i = 0; i < typeCount; ++i) {
        cache.parents.push_back({types[i], groups[i % groups.size()]});
    }
    // The name matches the first two types, and the content a third: which of the two
    // derives from it decides.
    const std::uint32_t pattern = cache.string("*.hostile");
    cache.globs = {{pattern, types[0], 60}, {pattern, types[1], 50}};
    const std::uint32_t sniffed = cache.string("application/x-sniffed");
    const std::uint32_t value = cache.bytes("HOSTILE");
    cache.maxExtent = 7;
    cache.magic = {{50, sniffed, 1, cache.matchlets({{.valueLength = 7, .value = value}})}};
    putUserCache(cache.finish());
    const std::string viewer = xdg.addApplication(xdg.systemData, "hostile.desktop",
                                                  "Hostile viewer", "application/x-h00000;");
    const std::string parentApp = xdg.addApplication(xdg.systemData, "parent.desktop",
                                                     "Parent viewer", "application/x-h04000;");
    xdg.indexApplications();
    const std::string file = xdg.tree.write("sample.hostile", "HOSTILE\n");

    const RunResult result = orvane({file}, boundedQuery());

    EXPECT_EQ(result.exitStatus, 0) << result;
    EXPECT_EQ(result.out, listing({{viewer, "Hostile viewer"}, {parentApp, "Parent viewer"}}));
}

// A cache of 7 MiB that would type the notes, where the query has 8 MiB of address space in
// all: it is inside the size cap, so it is not absent but cannot be had, and the query ends
// saying so rather than typing the notes by the system's database alone.
TEST_P(EndToEndHostileCache, ACacheThereIsNoMemoryForEndsTheQuery) {
    if (!memoryLimitsApply()) {
        GTEST_SKIP() << "the sanitizers' shadow memory leaves no room for a tight limit";
    }
    CacheBuilder cache;
    cache.literals = {{cache.string("notes"), cache.string("application/x-huge")}};
    cache.bytes(std::string(7U << 20, '\0'));
    putUserCache(cache.finish());
    const std::string huge =
        xdg.addApplication(xdg.systemData, "huge.desktop", "Huge", "application/x-huge;");
    xdg.indexApplications();

    const RunResult roomy = orvane({notes}, boundedQuery());
    const RunResult tight = run(ORVANE_BINARY, {notes}, environment,
                                {.addressSpaceLimit = 8U << 20, .timeout = generousTimeout});

    EXPECT_EQ(roomy.out, listing({{huge, "Huge"}})) << roomy;
    EXPECT_EQ(tight.exitStatus, 4) << tight;
    EXPECT_EQ(tight.out, "");
    EXPECT_EQ(tight.err, "out of memory: the listing could not be made\n");
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutTheAccount, EndToEndHostileCache, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& explained) {
                             return std::string(explained.param ? "Explained" : "Plain");
                         });

} // namespace
} // namespace orvane::testing
