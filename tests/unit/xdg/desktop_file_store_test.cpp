#include "platform/xdg/desktop_file_store.h"
#include "tests/support/fixture_tools.h"
#include "tests/support/temp_tree.h"

#include <gtest/gtest.h>
#include <string>

namespace orvane::xdg {
namespace {

using testing::desktopEntry;
using testing::TempTree;

class DesktopFileStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tree_.write("bin/app", "#!/bin/sh\n");
        tree_.chmod("bin/app", 0755);
    }
    [[nodiscard]] DesktopFileStore store() const { return {{"C"}, tree_.path("bin")}; }

    TempTree tree_;
};

// Whatever stands at a path counts as there, as a folder's listing would show it: a file that
// is no desktop file, a link to nowhere, a folder; only a path with nothing at it does not.
TEST_F(DesktopFileStoreTest, ShowThatAnyEntryAtAPathStandsThere) {
    DesktopFileStore files = store();
    EXPECT_TRUE(files.exists(tree_.write("apps/a.desktop", desktopEntry("Exec=app\n"))));
    EXPECT_TRUE(files.exists(tree_.write("apps/junk.desktop", "not a key file\n")));
    EXPECT_TRUE(files.exists(tree_.symlink("nowhere", "apps/dangling.desktop")));
    EXPECT_TRUE(files.exists(tree_.mkdir("apps/folder.desktop")));
    EXPECT_FALSE(files.exists(tree_.path("apps/missing.desktop")));
    EXPECT_EQ(files.entry(tree_.path("apps/junk.desktop")), nullptr);
}

// An application is judged once; one that cannot run lets its entry go, and the entry is read
// again where its names are asked for after all.
TEST_F(DesktopFileStoreTest, ShowThatAnUnusableApplicationsEntryIsLetGoAndReadAgain) {
    DesktopFileStore files = store();
    const std::string runs =
        tree_.write("apps/runs.desktop", desktopEntry("Name=Runs\nExec=app\n"));
    const std::string missing =
        tree_.write("apps/missing.desktop", desktopEntry("Name=Missing\nExec=no-such-program\n"));
    const std::string hidden =
        tree_.write("apps/hidden.desktop", desktopEntry("Name=Hidden\nExec=app\nHidden=true\n"));

    EXPECT_EQ(files.launchability(runs), Launchability::Launchable);
    EXPECT_EQ(files.launchability(missing), Launchability::NotLaunchable);
    EXPECT_EQ(files.launchability(hidden), Launchability::Hidden);
    ASSERT_NE(files.entry(runs), nullptr);
    EXPECT_EQ(files.entry(runs)->name, "Runs");
    EXPECT_FALSE(files.entry(runs)->exec) << "a judged application keeps its names only";
    ASSERT_NE(files.entry(missing), nullptr);
    EXPECT_EQ(files.entry(missing)->name, "Missing");
}

// A walk's entry is kept as it read it, and counts as there.
TEST_F(DesktopFileStoreTest, ShowThatAnEntryAWalkReadIsKept) {
    DesktopFileStore files = store();
    DesktopEntry walked;
    walked.startsWithDesktopEntry = true;
    walked.isApplication = true;
    walked.exec = "app";
    walked.name = "Walked";
    const std::string path = tree_.path("apps/walked.desktop");
    files.remember(path, walked);
    EXPECT_TRUE(files.exists(path));
    ASSERT_NE(files.entry(path), nullptr);
    EXPECT_EQ(files.entry(path)->name, "Walked");
    EXPECT_EQ(files.launchability(path), Launchability::Launchable);
}

} // namespace
} // namespace orvane::xdg
