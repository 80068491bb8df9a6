#include "tests/support/tie_blocks.h"

#include <gtest/gtest.h>

namespace orvane::testing {
namespace {

std::vector<Listed> named(std::initializer_list<const char*> names) {
    std::vector<Listed> out;
    for (const char* name : names) {
        out.push_back({std::string("/apps/") + name + ".desktop", name});
    }
    return out;
}

TEST(TieBlocks, BlocksAreWhereTheOrderMovesBetweenSeeds) {
    const TiedListing tied = tiedListing({named({"top", "a", "b", "c", "mid", "x", "y"}),
                                          named({"top", "c", "a", "b", "mid", "y", "x"}),
                                          named({"top", "a", "c", "b", "mid", "x", "y"})});

    EXPECT_EQ(describe(tied), "top {a b c} mid {x y}");
    EXPECT_FALSE(tied.setVaries);
}

TEST(TieBlocks, SeedsThatListOtherApplicationsAreSeen) {
    EXPECT_TRUE(tiedListing({named({"a"}), named({"b"})}).setVaries);
    EXPECT_TRUE(tiedListing({named({"a"}), named({"a", "b"})}).setVaries);
}

TEST(TieBlocks, AListingEqualsModuloTiesWhereOnlyTheTiesAreReordered) {
    const TiedListing tied =
        tiedListing({named({"top", "a", "b", "last"}), named({"top", "b", "a", "last"})});

    EXPECT_EQ(differenceModuloTies(named({"top", "b", "a", "last"}), tied), "");
    EXPECT_NE(differenceModuloTies(named({"a", "top", "b", "last"}), tied), "");
    EXPECT_NE(differenceModuloTies(named({"top", "a", "b"}), tied), "");
    EXPECT_NE(differenceModuloTies(named({"top", "a", "c", "last"}), tied), "");
}

TEST(TieBlocks, TiesMustBeInIdOrder) {
    const TiedListing tied = tiedListing({named({"a", "b"}), named({"b", "a"})});
    const auto id = [](const std::string& path) { return path; };

    EXPECT_EQ(unorderedTies(named({"a", "b"}), tied, id), "");
    EXPECT_NE(unorderedTies(named({"b", "a"}), tied, id), "");
}

TEST(TieBlocks, APatternGroupMayHoldItsNamesInAnyOrderAndItsTiesUnseen) {
    const TiedListing seen = tiedListing({named({"a", "b", "c"}), named({"a", "c", "b"})});
    const TiedListing unseen = tiedListing({named({"a", "c", "b"})});

    EXPECT_EQ(mismatchOfNames(seen, "a {b c}"), "");
    EXPECT_EQ(mismatchOfNames(unseen, "a {b c}"), "");
    EXPECT_NE(mismatchOfNames(seen, "a b c"), "");
    EXPECT_NE(mismatchOfNames(unseen, "a b c"), "");
    EXPECT_NE(mismatchOfNames(seen, "{a b} c"), "");
    EXPECT_EQ(mismatchOfNames(tiedListing({named({})}), ""), "");
}

} // namespace
} // namespace orvane::testing
