/*
 * Runs the built tool with different arguments, paths and surroundings and checks its exit status,
 * standard output and standard error. Before each test the tree gets one indexed application, for
 * text/plain, so a listing holds either that editor or nothing. Only the call without an argument
 * is expected to fail; a missing path or a file nobody opens still gives status 0 and an empty
 * listing.
 */
#include "tests/support/end_to_end.h"
#include "tests/support/listing.h"
#include "tests/support/process.h"
#include "tests/support/xdg_tree.h"

#include <gtest/gtest.h>

namespace orvane::testing {
namespace {

class EndToEndCommandLine : public EndToEndTest {
  protected:
    void buildTree() override {
        editor = xdg.addApplication(xdg.systemData, "editor.desktop", "Editor", "text/plain;");
        xdg.indexApplications();
    }

    // Path of the desktop file, which the expected listings are built from.
    std::string editor;
};

TEST_F(EndToEndCommandLine, NoArgumentIsAUsageFailureWithNothingOnStandardOutput) {
    const RunResult result = orvane({});
    EXPECT_EQ(result.exitStatus, 1) << result;
    EXPECT_EQ(result.err, "usage: orvane <file-path>\n");
    EXPECT_EQ(result.out, "");
}

TEST_F(EndToEndCommandLine, ArgumentsAfterThePathAreIgnored) {
    const std::string file = xdg.tree.write("notes.txt", "some notes\n");
    const std::string expected = listing({{editor, "Editor"}});

    const RunResult one = orvane({file});
    // After the path come something like an option, an empty string and a second file; none may
    // change the answer.
    const RunResult more = orvane({file, "--help", "", "other.pdf"});

    EXPECT_EQ(one.exitStatus, 0) << one;
    EXPECT_EQ(one.out, expected);
    EXPECT_EQ(more.exitStatus, 0) << more;
    EXPECT_EQ(more.out, expected);
    EXPECT_EQ(more.err, "");
}

TEST_F(EndToEndCommandLine, APathWithSpacesIsUsedWhole) {
    const std::string file = xdg.tree.write("my documents/meeting notes.txt", "agenda\n");
    xdg.tree.write("my", "a file named like the first word\n");

    const RunResult result = orvane({file});

    EXPECT_EQ(result.exitStatus, 0) << result;
    EXPECT_EQ(result.out, listing({{editor, "Editor"}}));
}

TEST_F(EndToEndCommandLine, AFileNoApplicationOpensGivesTheEmptyListing) {
    // The name and the PNG signature agree on a type that the editor doesn't claim.
    const std::string file = xdg.tree.write("scan.png", "\x89PNG\r\n\x1a\n");

    const RunResult result = orvane({file});

    EXPECT_EQ(result.exitStatus, 0) << result;
    EXPECT_EQ(result.out, "[]\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(EndToEndCommandLine, ANonexistentPathGivesTheEmptyListing) {
    const RunResult result = orvane({xdg.tree.path("no such folder/file.txt")});

    EXPECT_EQ(result.exitStatus, 0) << result;
    EXPECT_EQ(result.out, "[]\n");
    EXPECT_EQ(result.err, "");
}

// Without HOME the tool finds the user's home in the user database, as the built tool does
// it (a statically linked one reads /etc/passwd itself), and answers as with it.
TEST_F(EndToEndCommandLine, WithoutHomeTheListingIsTheSame) {
    const std::string file = xdg.tree.write("notes.txt", "some notes\n");
    environment.erase("HOME");

    const RunResult result = orvane({file});

    EXPECT_EQ(result.exitStatus, 0) << result;
    EXPECT_EQ(result.out, listing({{editor, "Editor"}}));
    EXPECT_EQ(result.err, "");
}

TEST_F(EndToEndCommandLine, ARelativePathIsTakenFromTheWorkingDirectory) {
    xdg.tree.write("notes.txt", "some notes\n");

    // With sh -c the first argument after the script is $0, here the tree's root, and the next is
    // $1, the tool. The quotes keep paths with spaces whole, && stops if cd fails, and exec makes
    // the exit status the tool's own.
    const RunResult result =
        run("/bin/sh", {"-c", "cd \"$0\" && exec \"$1\" notes.txt", xdg.tree.root(), ORVANE_BINARY},
            xdg.environment());

    EXPECT_EQ(result.exitStatus, 0) << result;
    EXPECT_EQ(result.out, listing({{editor, "Editor"}}));
}

} // namespace
} // namespace orvane::testing
