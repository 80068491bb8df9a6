#include "tests/support/listing.h"
#include "tests/support/process.h"
#include "tests/support/xdg_tree.h"

#include <gtest/gtest.h>
#include <string>

namespace orvane::testing {
namespace {

// Each query runs as asked plainly and with its account (ORVANE_EXPLAIN=1), which must hold
// the same bounds.
class EndToEndHostileTree : public ::testing::TestWithParam<bool> {};

// Show that files the registry reads, put in place as FIFOs, devices or loops, are passed
// over: the listing comes, promptly, as if they were absent.
TEST_P(EndToEndHostileTree, FifosDevicesAndLinkLoopsAreSkippedWithoutBlocking) {
    XdgTree xdg;
    if (!fixtureToolsInstalled()) {
        return;
    }
    xdg.compileMime();
    const std::string editor =
        xdg.addApplication(xdg.systemData, "editor.desktop", "Editor", "text/plain;");
    xdg.indexApplications();
    const std::string file = xdg.tree.write("notes.txt", "some notes\n");

    const std::string applications = xdg.systemData + "/applications";
    xdg.tree.symlink(".", applications + "/loop");
    xdg.tree.symlink("..", applications + "/up");
    xdg.tree.mkfifo(applications + "/fifo.desktop");
    xdg.tree.mkfifo(xdg.configHome + "/mimeapps.list");
    xdg.tree.symlink("/dev/zero", xdg.configDir + "/mimeapps.list");
    xdg.tree.mkdir(xdg.dataHome + "/mime");
    xdg.tree.symlink("/dev/zero", xdg.dataHome + "/mime/mime.cache");
    xdg.tree.mkdir(xdg.dataHome + "/applications");
    xdg.tree.mkfifo(xdg.dataHome + "/applications/mimeinfo.cache");

    Environment environment = xdg.environment();
    if (GetParam()) {
        environment["ORVANE_EXPLAIN"] = "1";
    }

    const RunResult result = run(ORVANE_BINARY, {file}, environment, boundedQuery());

    EXPECT_EQ(result.exitStatus, 0) << result;
    EXPECT_EQ(result.out, listing({{editor, "Editor"}}));
    if (!GetParam()) {
        EXPECT_EQ(result.err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutTheAccount, EndToEndHostileTree, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& explained) {
                             return std::string(explained.param ? "Explained" : "Plain");
                         });

} // namespace
} // namespace orvane::testing
