#include "platform/xdg/applications_folder.h"
#include "platform/xdg/registry_limits.h"
#include "tests/support/temp_tree.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace orvane::xdg {
namespace {

using testing::TempTree;

// applications/ with a flat file, a file in a subfolder, a folder linked in under a second
// name, a link back up, and a file named just ".desktop".
class ApplicationsFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tree_.write("apps/flat.desktop", "");
        tree_.write("apps/kde4/foo.desktop", "");
        tree_.write("apps/real/app.desktop", "");
        tree_.symlink("real", "apps/alias");
        tree_.symlink("..", "apps/real/up");
        tree_.write("apps/.desktop", "");
        tree_.write("apps/x.desktop/inside.desktop", "");
        root_ = tree_.path("apps");
    }
    TempTree tree_;
    std::string root_;
};

TEST_F(ApplicationsFolderTest, ShowThatEachIdFindsTheFileTheWalkGivesIt) {
    EXPECT_EQ(findDesktopFile(root_, "flat.desktop"), root_ + "/flat.desktop");
    EXPECT_EQ(findDesktopFile(root_, "kde4-foo.desktop"), root_ + "/kde4/foo.desktop");
    EXPECT_EQ(findDesktopFile(root_, "alias-app.desktop"), root_ + "/alias/app.desktop");
    EXPECT_EQ(findDesktopFile(root_, "real-app.desktop"), root_ + "/real/app.desktop");
    EXPECT_EQ(findDesktopFile(root_, ".desktop"), root_ + "/.desktop");
    // A name that ends in .desktop is an ID of its own, never a folder to go into.
    EXPECT_EQ(findDesktopFile(root_, "x.desktop"), root_ + "/x.desktop");
    EXPECT_EQ(findDesktopFile(root_, "x.desktop-inside.desktop"), std::nullopt);
    // A link up the tree is not followed back into the folders above.
    EXPECT_EQ(findDesktopFile(root_, "real-up-flat.desktop"), std::nullopt);
    for (const char* none : {"missing.desktop", "kde4-missing.desktop", "kde4/foo.desktop",
                             "../apps/flat.desktop", "flat", "-flat.desktop"}) {
        SCOPED_TRACE(none);
        EXPECT_EQ(findDesktopFile(root_, none), std::nullopt);
    }
}

TEST_F(ApplicationsFolderTest, ShowThatTheWalkAgreesWithTheLookupById) {
    WalkBudget budget = queryWalkBudget();
    std::vector<std::string> ids;
    for (const FolderEntry& file : desktopFilesBelow(root_, budget).files) {
        EXPECT_EQ(findDesktopFile(root_, file.id), file.pathIn(root_)) << file.id;
        ids.push_back(file.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{".desktop", "alias-app.desktop", "flat.desktop",
                                             "kde4-foo.desktop", "real-app.desktop", "x.desktop"}));
}

TEST_F(ApplicationsFolderTest, ShowThatAFlatFileWinsOverAFolderOfTheSameId) {
    tree_.write("apps/kde4-foo.desktop", "");
    EXPECT_EQ(findDesktopFile(root_, "kde4-foo.desktop"), root_ + "/kde4-foo.desktop");
    WalkBudget budget = queryWalkBudget();
    const std::vector<FolderEntry> files = desktopFilesBelow(root_, budget).files;
    const auto kde = std::find_if(files.begin(), files.end(),
                                  [](const FolderEntry& f) { return f.id == "kde4-foo.desktop"; });
    ASSERT_NE(kde, files.end());
    EXPECT_EQ(kde->pathIn(root_), root_ + "/kde4-foo.desktop");
}

// Many files in an order the file system picks, some IDs given twice (a flat file and one in
// a folder): the listing is in byte order of ID, each once, with the file the lookup finds.
TEST_F(ApplicationsFolderTest, ShowThatALargeFolderIsListedInOrderEachIdOnce) {
    std::vector<std::string> expected = {".desktop",         "alias-app.desktop", "flat.desktop",
                                         "kde4-foo.desktop", "real-app.desktop",  "x.desktop"};
    for (std::size_t i = 0; i < 400; ++i) {
        const std::string name = std::to_string(i * 7919 % 401) + "-n.desktop";
        tree_.write("apps/" + name, "");
        expected.push_back(name);
        if (i % 50 == 0) {
            tree_.write("apps/" + std::to_string(i * 7919 % 401) + "/n.desktop", "");
        }
    }
    std::sort(expected.begin(), expected.end());
    WalkBudget budget = queryWalkBudget();
    std::vector<std::string> ids;
    for (const FolderEntry& file : desktopFilesBelow(root_, budget).files) {
        EXPECT_EQ(findDesktopFile(root_, file.id), file.pathIn(root_)) << file.id;
        ids.push_back(file.id);
    }
    EXPECT_EQ(ids, expected);
}

TEST_F(ApplicationsFolderTest, ShowThatTheNamesAWalkKeptSpareLookUpsAndChangeNoAnswer) {
    WalkBudget budget = queryWalkBudget();
    const FolderTimes times = newestFolderTime(root_, budget);
    ASSERT_TRUE(times.newest.has_value());
    ASSERT_TRUE(times.names.has_value());
    const std::optional<NameFilter>& known = times.names;
    std::size_t lookUps = 0;
    const ExistsAt counted = [&lookUps](const std::string& path) {
        ++lookUps;
        return std::filesystem::symlink_status(path).type() !=
               std::filesystem::file_type::not_found;
    };
    WalkBudget again = queryWalkBudget();
    for (const FolderEntry& file : desktopFilesBelow(root_, again).files) {
        EXPECT_EQ(findDesktopFile(root_, file.id, counted, &*known), file.pathIn(root_)) << file.id;
    }
    for (const char* none : {"missing.desktop", "kde4-missing.desktop", "gone-away.desktop"}) {
        lookUps = 0;
        EXPECT_EQ(findDesktopFile(root_, none, counted, &*known), std::nullopt) << none;
        // kde4/ is there, so only its own entry is looked for.
        EXPECT_EQ(lookUps, std::string_view(none).starts_with("kde4-") ? 1U : 0U) << none;
    }
    // A folder that cannot be read keeps no names, and one too large to keep them may hold any.
    WalkBudget none = queryWalkBudget();
    const FolderTimes missing = newestFolderTime(tree_.path("missing"), none);
    EXPECT_FALSE(missing.newest.has_value());
    EXPECT_FALSE(missing.names.has_value());
    NameFilter large;
    for (int i = 0; i < 1000; ++i) {
        (void)large.add("app" + std::to_string(i) + ".desktop");
    }
    EXPECT_TRUE(large.mayHold("anything.desktop"));
}

TEST_F(ApplicationsFolderTest, ShowThatTheNewestFolderCountsAndABudgetEndsTheWalk) {
    WalkBudget budget = queryWalkBudget();
    EXPECT_TRUE(newestFolderTime(root_, budget).newest.has_value());
    WalkBudget tiny{3, maxDesktopBytesPerQuery};
    EXPECT_FALSE(newestFolderTime(root_, tiny).newest.has_value());
    WalkBudget none = queryWalkBudget();
    EXPECT_FALSE(newestFolderTime(tree_.path("missing"), none).newest.has_value());
}

// Many folders with few entries each: a walk that could not open them all within its budget
// ends as soon as that is plain, before it looks at (and stats) the rest of them, so that a
// tree of empty folders costs a bounded number of system calls; one that can is walked whole.
TEST(ApplicationsFolderWalk, ShowThatTheWalksOpenNoMoreFoldersThanTheirBudget) {
    const TempTree tree;
    for (std::size_t i = 0; i < maxWalkedFolders + 200; ++i) {
        tree.write("apps/f" + std::to_string(i) + "/app.desktop", "");
    }
    WalkBudget listing = queryWalkBudget();
    const FolderListing walked = desktopFilesBelow(tree.path("apps"), listing);
    const std::vector<FolderEntry>& files = walked.files;
    EXPECT_FALSE(walked.complete);
    EXPECT_LT(files.size(), maxWalkedFolders);
    EXPECT_GT(listing.entries, maxWalkEntries - maxWalkedFolders - 10) << "it ended early";
    WalkBudget freshness = queryWalkBudget();
    EXPECT_FALSE(newestFolderTime(tree.path("apps"), freshness).newest.has_value());

    WalkBudget enough = queryWalkBudget();
    enough.folders = maxWalkedFolders + 201;
    const FolderListing whole = desktopFilesBelow(tree.path("apps"), enough);
    EXPECT_EQ(whole.files.size(), maxWalkedFolders + 200);
    EXPECT_TRUE(whole.complete);
    EXPECT_EQ(enough.folders, 0U);
}

} // namespace
} // namespace orvane::xdg
