#include "tests/support/listing.h"
#include "tests/support/process.h"
#include "tests/support/xdg_tree.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

// Where orvane answers otherwise than GIO on purpose: each side's exact output is asserted, so
// that a change on either side shows.
namespace orvane::testing {
namespace {

class DifferentialDeliberate : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fixtureToolsInstalled()) {
            return;
        }
        xdg.compileMime();
        file = xdg.tree.write("notes.txt", "some notes\n");
    }

    void expectAnswers(const std::string& gioOut, const std::string& orvaneOut) const {
        const RunResult gio = run(GIO_REFERENCE_BINARY, {file}, xdg.environment());
        const RunResult orvane = run(ORVANE_BINARY, {file}, xdg.environment());
        EXPECT_EQ(gio.exitStatus, 0) << gio;
        EXPECT_EQ(gio.out, gioOut);
        EXPECT_EQ(orvane.exitStatus, 0) << orvane;
        EXPECT_EQ(orvane.out, orvaneOut);
        EXPECT_EQ(orvane.err, "");
    }

    XdgTree xdg;
    std::string file;
};

// GIO finds an application for a type only through mimeinfo.cache; orvane reads the desktop
// files of a folder whose cache is missing.
TEST_F(DifferentialDeliberate, AFolderWithoutMimeinfoCacheIsReadByOrvaneOnly) {
    const std::string editor =
        xdg.addApplication(xdg.systemData, "editor.desktop", "Editor", "text/plain;");

    expectAnswers("[]\n", listing({{editor, "Editor"}}));
}

// ... or older than the folder: an application installed since the cache was written counts.
TEST_F(DifferentialDeliberate, AnApplicationNewerThanMimeinfoCacheIsListedByOrvaneOnly) {
    const std::string editor =
        xdg.addApplication(xdg.systemData, "editor.desktop", "Editor", "text/plain;");
    xdg.indexApplications();
    const std::string added =
        xdg.addApplication(xdg.systemData, "writer.desktop", "Writer", "text/plain;");
    // As if installed later: file times are coarser than the two steps of this test.
    const std::string applications = xdg.systemData + "/applications";
    std::filesystem::last_write_time(applications, std::filesystem::last_write_time(applications) +
                                                       std::chrono::hours(1));

    expectAnswers(listing({{editor, "Editor"}}), listing({{editor, "Editor"}, {added, "Writer"}}));
}

// Not a difference: a cache at least as new as its folder stands for the desktop files, so an
// application edited in place since is still listed as the cache says, by both.
TEST_F(DifferentialDeliberate, AFreshMimeinfoCacheStandsForTheDesktopFiles) {
    const std::string editor =
        xdg.addApplication(xdg.systemData, "editor.desktop", "Editor", "text/plain;");
    xdg.indexApplications();
    xdg.addApplication(xdg.systemData, "editor.desktop", "Editor", "image/png;");

    expectAnswers(listing({{editor, "Editor"}}), listing({{editor, "Editor"}}));
}

// An ID that is not UTF-8 could not be written as JSON: where orvane reads a folder's desktop
// files itself, it leaves that application out and lists the others. (GIO reads no desktop
// file of a folder without mimeinfo.cache; with one, see the row about such a cache line.)
TEST_F(DifferentialDeliberate, ADesktopFileWhoseIdIsNotUtf8IsNoApplication) {
    const std::string editor =
        xdg.addApplication(xdg.systemData, "editor.desktop", "Editor", "text/plain;");
    updateDesktopDatabase(xdg.systemData + "/applications");
    xdg.addApplication(xdg.vendorData, "caf\xe9.desktop", "Cafe", "text/plain;");
    const std::string writer =
        xdg.addApplication(xdg.vendorData, "writer.desktop", "Writer", "text/plain;");

    expectAnswers(listing({{editor, "Editor"}}), listing({{editor, "Editor"}, {writer, "Writer"}}));
}

} // namespace
} // namespace orvane::testing
