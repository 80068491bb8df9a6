#include "tests/differential/kde_case.h"
#include "tests/support/fixture_tools.h"
#include "tests/support/listing.h"

#include <string>

// Where orvane under KDE Plasma 5's rules answers otherwise than KService 5 on purpose: each
// side's answer is asserted, so that a change on either side shows.
namespace orvane::testing {
namespace {

class KdeDeliberate : public KdeRegistry {
  protected:
    // The tool's exact output for the file, where it answers by KDE's rules.
    void expectOrvane(const std::string& file, const std::vector<Listed>& expected) const {
        if (!orvaneHasKdeRules()) {
            return;
        }
        const RunResult orvane = orvaneKde5(environment, file);
        EXPECT_EQ(orvane.exitStatus, 0) << orvane;
        EXPECT_EQ(orvane.out, listing(expected));
        EXPECT_EQ(orvane.err, "");
    }

    std::string textFile() const { return xdg.tree.write("notes.txt", "some notes\n"); }
};

// KService orders equal offers by its hash, seeded afresh each time its cache is rebuilt;
// orvane by desktop-file ID, the same every time.
TEST_F(KdeDeliberate, TiesAreInTheHashOrderForKServiceAndInIdOrderForOrvane) {
    std::vector<Listed> editors;
    for (const char* id : {"e1", "e2", "e3", "e4"}) {
        editors.push_back(
            {addKdeApplication(xdg, xdg.systemData, std::string(id) + ".desktop", "text/plain;"),
             id});
    }
    const std::string file = textFile();

    const TiedListing kservice = kserviceAnswer(xdg, environment, file);
    EXPECT_EQ(describe(kservice), "{" + describe(kservice.listing) + "}");
    expectOrvane(file, editors);
}

// KService does not check that the program of Exec exists; orvane lists only what can start.
TEST_F(KdeDeliberate, AnApplicationWhoseProgramIsMissingIsListedByKServiceOnly) {
    const std::string editor = addKdeApplication(xdg, xdg.systemData, "a.desktop", "text/plain;");
    xdg.writeDesktopFile(xdg.systemData, "badexec.desktop",
                         desktopEntry("Name=badexec\nExec=no-such-program %f\n"
                                      "MimeType=text/plain;\nInitialPreference=5\n"));
    const std::string file = textFile();

    EXPECT_EQ(mismatchOfNames(kserviceAnswer(xdg, environment, file), "badexec a"), "");
    expectOrvane(file, {{editor, "a"}});
}

// ... and where the user's copy cannot start, orvane takes the system's copy of that ID.
TEST_F(KdeDeliberate, AUserCopyWhoseProgramIsMissingShadowsTheSystemCopyForKServiceOnly) {
    const std::string system =
        xdg.addApplication(xdg.systemData, "a.desktop", "system-a", "text/plain;");
    xdg.writeDesktopFile(xdg.dataHome, "a.desktop",
                         desktopEntry("Name=user-a\nExec=no-such-program %f\n"
                                      "MimeType=text/plain;\n"));
    const std::string file = textFile();

    EXPECT_EQ(mismatchOfNames(kserviceAnswer(xdg, environment, file), "user-a"), "");
    expectOrvane(file, {{system, "system-a"}});
}

// KService treats a Hidden file as invalid and falls back to the system's copy; for orvane a
// Hidden file deletes its ID from every lower-priority folder.
TEST_F(KdeDeliberate, AHiddenUserCopyShowsTheSystemCopyForKServiceOnly) {
    xdg.addApplication(xdg.systemData, "a.desktop", "system-a", "text/plain;",
                       "InitialPreference=2\n");
    const std::string other = addKdeApplication(xdg, xdg.systemData, "b.desktop", "text/plain;");
    xdg.addApplication(xdg.dataHome, "a.desktop", "user-a", "text/plain;", "Hidden=true\n");
    const std::string file = textFile();

    EXPECT_EQ(mismatchOfNames(kserviceAnswer(xdg, environment, file), "system-a b"), "");
    expectOrvane(file, {{other, "b"}});
}

// KService keeps two lists for a type spelled in mixed case, the direct offers and what the
// lower-cased name inherits, and its hash decides which it saves; orvane gives one list.
TEST_F(KdeDeliberate, AMixedCaseTypeListsOneOfTwoListsForKServiceAndBothForOrvane) {
    const std::string player =
        addKdeApplication(xdg, xdg.systemData, "player.desktop", "audio/AMR;");
    const std::string octet =
        addKdeApplication(xdg, xdg.systemData, "octet.desktop", "application/octet-stream;");
    const std::string file = xdg.tree.write("voice.amr", "#!AMR\n");
    ASSERT_EQ(typeOfFile(environment, file), "audio/AMR");

    xdg.indexApplications();
    const std::vector<SeededListings> kservice = kserviceListings(xdg, environment, {"audio/AMR"});
    for (const std::vector<Listed>& seeded : kservice.front()) {
        const std::string names = describe(seeded);
        EXPECT_TRUE(names == "player" || names == "octet") << names;
    }
    expectOrvane(file, {{player, "player"}, {octet, "octet"}});
}

// The file's type is GIO's: Qt calls an empty text file text/plain, GIO application/x-zerosize.
TEST_F(KdeDeliberate, AnEmptyTextFileIsTextForQtAndEmptyForOrvane) {
    const std::string editor = addKdeApplication(xdg, xdg.systemData, "a.desktop", "text/plain;");
    const std::string file = xdg.tree.write("notes.txt", "");

    xdg.indexApplications();
    EXPECT_EQ(describe(kserviceListingOfFile(xdg, environment, file)), "a");
    EXPECT_EQ(typeOfFile(environment, file), "application/x-zerosize");
    expectOrvane(file, {});
}

} // namespace
} // namespace orvane::testing
