#include "tests/support/listing.h"
#include "tests/support/process.h"
#include "tests/support/xdg_tree.h"

#include <gtest/gtest.h>

namespace orvane::testing {
namespace {

// Show that files the registry reads, put in place as FIFOs, devices or loops, are passed
// over: the listing comes, promptly, as if they were absent.
TEST(EndToEndHostileTree, FifosDevicesAndLinkLoopsAreSkippedWithoutBlocking) {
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

    const RunResult result = run(ORVANE_BINARY, {file}, xdg.environment());

    EXPECT_EQ(result.exitStatus, 0) << result;
    EXPECT_EQ(result.out, listing({{editor, "Editor"}}));
    EXPECT_EQ(result.err, "");
}

} // namespace
} // namespace orvane::testing
