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

// ... or older than a real folder below it: an application installed there since counts too.
TEST_F(DifferentialDeliberate,
       AnApplicationNewerThanMimeinfoCacheInASubfolderIsListedByOrvaneOnly) {
    const std::string editor =
        xdg.addApplication(xdg.systemData, "kde4/editor.desktop", "Editor", "text/plain;");
    xdg.indexApplications();
    const std::string added =
        xdg.addApplication(xdg.systemData, "kde4/writer.desktop", "Writer", "text/plain;");
    const std::string kde4 = xdg.systemData + "/applications/kde4";
    std::filesystem::last_write_time(kde4, std::filesystem::last_write_time(kde4) +
                                               std::chrono::hours(1));

    expectAnswers(listing({{editor, "Editor"}}), listing({{editor, "Editor"}, {added, "Writer"}}));
}

// Not a difference: a folder linked in counts by its link, whose making stamps the folder that
// holds it; what is added inside the linked folder after the cache was written is not seen,
// as GIO, which never asks, sees none of it.
TEST_F(DifferentialDeliberate, AnApplicationAddedBehindALinkedFolderIsSeenByNeither) {
    const std::string elsewhere = xdg.tree.mkdir("elsewhere/extra");
    xdg.tree.symlink(elsewhere, xdg.systemData + "/applications/extra");
    const std::string editor =
        xdg.addApplication(xdg.systemData, "extra/editor.desktop", "Editor", "text/plain;");
    xdg.indexApplications();
    xdg.addApplication(xdg.systemData, "extra/writer.desktop", "Writer", "text/plain;");
    std::filesystem::last_write_time(elsewhere, std::filesystem::last_write_time(elsewhere) +
                                                    std::chrono::hours(1));

    expectAnswers(listing({{editor, "Editor"}}), listing({{editor, "Editor"}}));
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

// Two files in one folder that stand for one ID, "kde4-app.desktop" and "kde4/app.desktop":
// orvane takes the one directly in the folder, as the lookup by ID finds it first; GIO takes
// whichever the folder's listing gives last, so its answer depends on the file system.
TEST_F(DifferentialDeliberate, AnIdOfTwoFilesIsTheFlatOneForOrvaneAndEitherForGio) {
    const std::string flat =
        xdg.addApplication(xdg.systemData, "kde4-app.desktop", "Flat", "text/plain;");
    const std::string nested =
        xdg.addApplication(xdg.systemData, "kde4/app.desktop", "Nested", "text/plain;");
    xdg.indexApplications();

    const RunResult gio = run(GIO_REFERENCE_BINARY, {file}, xdg.environment());
    const RunResult orvane = run(ORVANE_BINARY, {file}, xdg.environment());
    EXPECT_TRUE(gio.out == listing({{flat, "Flat"}}) || gio.out == listing({{nested, "Nested"}}))
        << gio.out;
    EXPECT_EQ(orvane.out, listing({{flat, "Flat"}}));
}

// A relative entry of XDG_DATA_DIRS names no folder for orvane, as the base-directory
// specification says; GIO takes it below the working folder, so that where a query is run
// from changes its answer.
TEST_F(DifferentialDeliberate, ARelativeDataFolderIsIgnoredByOrvaneOnly) {
    const std::string editor =
        xdg.addApplication(xdg.systemData, "editor.desktop", "Editor", "text/plain;");
    const std::string relativeData = xdg.tree.mkdir("relative/share");
    xdg.addApplication(relativeData, "writer.desktop", "Writer", "text/plain;");
    updateDesktopDatabase(relativeData + "/applications");
    xdg.indexApplications();
    Environment environment = xdg.environment();
    const std::string relative =
        std::filesystem::relative(relativeData, std::filesystem::current_path()).string();
    ASSERT_NE(relative.front(), '/');
    environment["XDG_DATA_DIRS"] = relative + ":" + xdg.systemData;

    const RunResult gio = run(GIO_REFERENCE_BINARY, {file}, environment);
    const RunResult orvane = run(ORVANE_BINARY, {file}, environment);
    const std::string relativeWriter = relative + "/applications/writer.desktop";
    EXPECT_EQ(gio.out, listing({{relativeWriter, "Writer"}, {editor, "Editor"}}));
    EXPECT_EQ(orvane.out, listing({{editor, "Editor"}}));
}

// XDG_DATA_DIRS set to nothing: orvane, like GLib's own directory lists, takes the default
// folders for the MIME database and the applications alike. GIO types the file from the user's
// MIME database alone there (its type sniffer reads the variable itself and takes "" as no
// folder), while it looks for applications in the default folders: a PDF becomes text.
TEST_F(DifferentialDeliberate, AnEmptyDataFolderListIsTheDefaultForOrvaneAndNoDatabaseForGio) {
    const std::string pdf = xdg.tree.write("paper.pdf", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    Environment unset = xdg.environment();
    unset.erase("XDG_DATA_DIRS");
    Environment empty = xdg.environment();
    empty["XDG_DATA_DIRS"] = "";

    EXPECT_EQ(run(GIO_REFERENCE_BINARY, {"--type", pdf}, unset).out, "application/pdf\n");
    EXPECT_EQ(run(GIO_REFERENCE_BINARY, {"--type", pdf}, empty).out, "text/plain\n");
    const RunResult orvaneUnset = run(ORVANE_BINARY, {pdf}, unset);
    const RunResult orvaneEmpty = run(ORVANE_BINARY, {pdf}, empty);
    EXPECT_EQ(orvaneEmpty.exitStatus, 0) << orvaneEmpty;
    EXPECT_EQ(orvaneEmpty.out, orvaneUnset.out);
}

} // namespace
} // namespace orvane::testing
