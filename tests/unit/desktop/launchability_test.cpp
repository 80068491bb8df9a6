#include "platform/xdg/desktop/launchability.h"
#include "tests/support/temp_tree.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvane::xdg {
namespace {

using testing::TempTree;

// A tree with bin/prog (executable), bin/data (not), bin/folder (a directory with its execute
// bits) and "my apps/run" (executable, in a folder whose name has a space).
class LaunchabilityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tree_.write("bin/prog", "#!/bin/sh\n");
        tree_.chmod("bin/prog", 0755);
        tree_.write("bin/data", "x");
        tree_.chmod("bin/data", 0644);
        tree_.mkdir("bin/folder");
        tree_.write("my apps/run", "#!/bin/sh\n");
        tree_.chmod("my apps/run", 0755);
        path_ = tree_.path("bin");
    }

    Launchability judge(const std::string& text) const {
        const std::optional<DesktopEntry> entry = readDesktopEntry(text, LocaleRanks({}));
        EXPECT_TRUE(entry.has_value()) << text;
        const auto found = [this](std::string_view program,
                                  std::optional<std::string_view> workingDirectory) {
            return programExists(program, path_, workingDirectory);
        };
        return entry ? judgeEntry(*entry, found).launchability : Launchability::NotLaunchable;
    }

    TempTree tree_;
    std::string path_;
};

struct LaunchCase {
    const char* says;
    std::string lines;
    Launchability expected;
};

std::string application(const std::string& lines) {
    return "[Desktop Entry]\nType=Application\nName=App\n" + lines;
}

TEST_F(LaunchabilityTest, FollowsTheDesktopsChecksInItsOrder) {
    const std::string root = tree_.root();
    const std::vector<LaunchCase> cases = {
        {"A program found on PATH is launchable.", application("Exec=prog %f\n"),
         Launchability::Launchable},
        {"No Exec at all is no obstacle.", application(""), Launchability::Launchable},
        {"An empty Exec is no obstacle.", application("Exec=\n"), Launchability::Launchable},
        {"An Exec that is not UTF-8 counts as none.", application("Exec=nosuch \xFF\n"),
         Launchability::Launchable},
        {"A program missing from PATH is not.", application("Exec=nosuchprog\n"),
         Launchability::NotLaunchable},
        {"A quoted program path with a space is found.",
         application("Exec=\"" + root + "/my apps/run\" %u\n"), Launchability::Launchable},
        {"A backslash-escaped space works the same way.",
         application("Exec=" + root + "/my\\\\ apps/run %u\n"), Launchability::Launchable},
        {"Unbalanced quotes make the entry unusable.", application("Exec=\"prog %u\n"),
         Launchability::NotLaunchable},
        {"An Exec of blanks only is no command.", application("Exec=\\s\n"),
         Launchability::NotLaunchable},
        {"A comment only is no command.", application("Exec=#prog\n"),
         Launchability::NotLaunchable},
        {"A directory is not a program.", application("Exec=" + root + "/bin/folder\n"),
         Launchability::NotLaunchable},
        {"A file without execute bits is not a program.", application("Exec=data\n"),
         Launchability::NotLaunchable},
        {"A missing TryExec program makes it not launchable.",
         application("TryExec=nosuchprog\nExec=prog\n"), Launchability::NotLaunchable},
        {"An empty TryExec is no obstacle.", application("TryExec=\nExec=prog\n"),
         Launchability::Launchable},
        {"An empty TryExec does not stand for an empty Exec program.",
         application("TryExec=\nExec=\"\"\n"), Launchability::NotLaunchable},
        {"Nor for an empty program quoted before its arguments.",
         application("TryExec=\nExec='' %f\n"), Launchability::NotLaunchable},
        {"An empty Exec program is not found with no TryExec either.",
         application("Exec=\"\" %f\n"), Launchability::NotLaunchable},
        {"A TryExec with a trailing blank names another program.",
         application("TryExec=prog \nExec=prog\n"), Launchability::NotLaunchable},
        {"A TryExec by absolute path is found.", application("TryExec=" + root + "/bin/prog\n"),
         Launchability::Launchable},
        {"The Path key is where a program is looked for first.",
         application("Path=" + root + "/my apps\nExec=run\n"), Launchability::Launchable},
        {"So is a TryExec program.", application("Path=" + root + "/my apps\nTryExec=run\n"),
         Launchability::Launchable},
        {"A ./ program is taken from Path, not the working directory.",
         application("Path=" + root + "/my apps\nExec=./run\n"), Launchability::Launchable},
        {"An empty Path is no directory.", application("Path=\nExec=run\n"),
         Launchability::NotLaunchable},
        {"A Path that cannot be read is no directory.",
         application("Path=" + root + "/my apps\\q\nExec=run\n"), Launchability::NotLaunchable},
        {"An Exec that cannot be read is not checked.", application("Exec=nosuch\\q\n"),
         Launchability::Launchable},
        {"Nor is a TryExec that cannot be read.", application("TryExec=nosuch\\\nExec=prog\n"),
         Launchability::Launchable},
        {"Type=Link is not an application.", "[Desktop Entry]\nType=Link\nURL=x\n",
         Launchability::NotLaunchable},
        {"No Type is not an application.", "[Desktop Entry]\nExec=prog\n",
         Launchability::NotLaunchable},
        {"Type must be exactly Application.", "[Desktop Entry]\nType=Application \nExec=prog\n",
         Launchability::NotLaunchable},
        {"Of two Type lines the last counts.",
         "[Desktop Entry]\nType=Link\nType=Application\nExec=prog\n", Launchability::Launchable},
        {"The first group must be Desktop Entry.",
         "[Other]\nA=1\n[Desktop Entry]\nType=Application\nExec=prog\n",
         Launchability::NotLaunchable},
        {"Comments before the first group are fine.",
         "# c\n\n[Desktop Entry]\nType=Application\nExec=prog\n", Launchability::Launchable},
        {"An empty file is not an application.", "", Launchability::NotLaunchable},
        {"Hidden=true hides a launchable entry.", application("Exec=prog\nHidden=true\n"),
         Launchability::Hidden},
        {"Hidden=1 hides it too.", application("Exec=prog\nHidden=1\n"), Launchability::Hidden},
        {"Hidden with no Exec still hides.", application("Hidden=true\n"), Launchability::Hidden},
        {"Hidden does not count where the program is missing.",
         application("Exec=nosuchprog\nHidden=true\n"), Launchability::NotLaunchable},
        {"Hidden does not count for a link.", "[Desktop Entry]\nType=Link\nHidden=true\n",
         Launchability::NotLaunchable},
        {"A Hidden value that is no boolean does not hide.", application("Exec=prog\nHidden=yes\n"),
         Launchability::Launchable},
        {"Hidden=false does not hide.", application("Exec=prog\nHidden=false\n"),
         Launchability::Launchable},
    };
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.says);
        EXPECT_EQ(judge(c.lines), c.expected);
    }
}

TEST_F(LaunchabilityTest, LooksForProgramsAsTheDesktopDoes) {
    EXPECT_TRUE(programExists("prog", path_));
    EXPECT_TRUE(programExists("prog", "/nonexistent:" + path_));
    EXPECT_FALSE(programExists("prog", "/nonexistent"));
    EXPECT_FALSE(programExists("folder", path_));
    EXPECT_FALSE(programExists("data", path_));
    EXPECT_FALSE(programExists("", path_));
    EXPECT_TRUE(programExists(tree_.path("bin/prog"), "/nonexistent"));
    EXPECT_FALSE(programExists(tree_.path("bin/nosuch"), path_));

    // A path with a '/' is taken from the working directory and never searched for.
    const std::string relative =
        std::filesystem::relative(tree_.path("bin/prog"), std::filesystem::current_path());
    ASSERT_NE(relative.find('/'), std::string::npos);
    EXPECT_TRUE(programExists(relative, "/nonexistent"));
    // One not found there is looked for below each PATH directory in turn.
    EXPECT_TRUE(programExists("bin/prog", "/nonexistent:" + tree_.root()));
    EXPECT_FALSE(programExists("bin/nosuch", tree_.root()));
    // A relative PATH directory is taken below the working directory given.
    EXPECT_TRUE(programExists("prog", "bin", tree_.root()));
    EXPECT_FALSE(programExists("prog", "bin"));
    // An absolute program is taken as it stands, whatever the working directory.
    EXPECT_TRUE(programExists(tree_.path("bin/prog"), "/nonexistent", "/nonexistent"));
}

} // namespace
} // namespace orvane::xdg
