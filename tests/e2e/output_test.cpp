#include "tests/support/end_to_end.h"
#include "tests/support/listing.h"
#include "tests/support/process.h"
#include "tests/support/xdg_tree.h"

#include <gtest/gtest.h>

namespace orvane::testing {
namespace {

// A path as a JSON string, every '/' escaped; the temporary root holds no other special text.
std::string slashEscaped(const std::string& path) {
    std::string out = "\"";
    for (const char c : path) {
        out += c == '/' ? std::string("\\/") : std::string(1, c);
    }
    return out + "\"";
}

class EndToEndOutput : public EndToEndTest {
  protected:
    void buildTree() override { file = xdg.tree.write("notes.txt", "some notes\n"); }

    // Runs orvane on `file` once the applications folders are indexed, as an installation
    // leaves them.
    [[nodiscard]] RunResult query(const RunOptions& options = {}) const {
        xdg.indexApplications();
        return orvane({file}, options);
    }

    std::string file;
};

TEST_F(EndToEndOutput, QuotesBackslashesAndSlashesAreEscapedAndOtherTextIsRawUtf8) {
    const std::string sayHi = xdg.addApplication(xdg.systemData, "say-hi.desktop",
                                                 "Say \"Hi\" \\\\ there", "text/plain;");
    const std::string french = xdg.addApplication(xdg.systemData, "zz-french.desktop", "Editor",
                                                  "text/plain;", "Name[fr]=Éditeur\n");
    environment["LANG"] = "fr_FR.UTF-8";

    const RunResult result = query();

    EXPECT_EQ(result.exitStatus, 0) << result;
    EXPECT_EQ(result.out, "[{\"path\":" + slashEscaped(sayHi) +
                              ",\"name\":\"Say \\\"Hi\\\" \\\\ there\",\"isDefault\":true},"
                              "{\"path\":" +
                              slashEscaped(french) +
                              ",\"name\":\"Éditeur\",\"isDefault\":false}]\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(EndToEndOutput, OutputThatCannotBeWrittenFailsWithStatusThree) {
    xdg.addApplication(xdg.systemData, "editor.desktop", "Editor", "text/plain;");

    const RunResult result = query({.stdoutFile = "/dev/full"});

    EXPECT_EQ(result.exitStatus, 3) << result;
    EXPECT_EQ(result.err, "failed to write output: No space left on device\n");
}

TEST_F(EndToEndOutput, TheEmptyListingThatCannotBeWrittenFailsToo) {
    file = xdg.tree.path("missing.txt");

    const RunResult result = query({.stdoutFile = "/dev/full"});

    EXPECT_EQ(result.exitStatus, 3) << result;
    EXPECT_EQ(result.err, "failed to write output: No space left on device\n");
}

// A script that reads only part of the output (`orvane x | head -c0`) closes the pipe: the
// write fails, which is reported, rather than the tool dying of SIGPIPE without a word.
TEST_F(EndToEndOutput, APipeWhoseReaderHasGoneFailsWithStatusThree) {
    xdg.addApplication(xdg.systemData, "editor.desktop", "Editor", "text/plain;");

    const RunResult result = query({.stdoutReaderGone = true});

    EXPECT_EQ(result.signal, std::nullopt) << result;
    EXPECT_EQ(result.exitStatus, 3) << result;
    EXPECT_EQ(result.err, "failed to write output: Broken pipe\n");
}

// An application's path is bytes from the file system; one that is not UTF-8 cannot be
// written as JSON, and the whole listing is refused rather than cut short. The message names
// the path, its bytes escaped, and where the listing holds it, so that the folder shows.
TEST_F(EndToEndOutput, APathThatIsNotUtf8IsASerialisationFailureWithNothingOnStandardOutput) {
    const std::string latin1Data = xdg.tree.mkdir("caf\xe9/share");
    xdg.addApplication(xdg.systemData, "editor.desktop", "Editor", "text/plain;");
    xdg.addApplication(latin1Data, "other.desktop", "Other", "text/plain;");
    updateDesktopDatabase(latin1Data + "/applications");
    environment["XDG_DATA_DIRS"] = xdg.systemData + ":" + latin1Data;

    const RunResult result = query();

    EXPECT_EQ(result.exitStatus, 2) << result;
    const std::string escapedData = latin1Data.substr(0, latin1Data.find('\xe9')) + "\\xe9" +
                                    latin1Data.substr(latin1Data.find('\xe9') + 1);
    EXPECT_EQ(result.err, "failed to serialize JSON: text is not valid UTF-8\n"
                          "in .[1].path: \"" +
                              escapedData + "/applications/other.desktop\"\n");
    EXPECT_EQ(result.out, "");
}

// A Name that is not UTF-8 is no text: the file name stands in for it, as GIO does.
TEST_F(EndToEndOutput, ANameThatIsNotUtf8GivesWayToTheFileName) {
    const std::string editor =
        xdg.addApplication(xdg.systemData, "editor.desktop", "Caf\xe9", "text/plain;");

    const RunResult result = query();

    EXPECT_EQ(result.exitStatus, 0) << result;
    EXPECT_EQ(result.out, listing({{editor, "editor"}}));
}

} // namespace
} // namespace orvane::testing
