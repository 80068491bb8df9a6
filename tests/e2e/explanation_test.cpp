/*
 * Runs the built tool on small XDG trees and checks the explanation it writes on standard error. A
 * table pairs a function that builds a tree with the start of the line the account must hold, and
 * one parameterized test runs a row by building first and asking afterwards. The fixture asks
 * twice, without and with ORVANE_EXPLAIN, so a row also fails if explaining changes the listing or
 * the exit status. Two tests outside the table cover other values of the variable and a file that
 * does not exist.
 */
#include "platform/xdg/registry_limits.h"
#include "tests/support/end_to_end.h"
#include "tests/support/fixture_tools.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

// The account that ORVANE_EXPLAIN=1 writes on standard error: each tree shows one reason, and
// the row holds the line that names it, not the whole text.
namespace orvane::testing {
namespace {

using xdg::maxWalkedFolders;

class EndToEndExplanation : public EndToEndTest {
  protected:
    // The account of a query about `file`, after the listing was checked to be the one the
    // same query gives without it.
    std::string accountOf(const std::string& file) {
        // The plain query has to come first: both runs read the same environment member, and the
        // next line changes it.
        const RunResult plain = orvane({file});
        environment["ORVANE_EXPLAIN"] = "1";
        const RunResult explained = orvane({file});
        // Later queries of the same test then run without the account. A value the test itself had
        // set is dropped too.
        environment.erase("ORVANE_EXPLAIN");
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which does not compile
        // in a function returning a string. After a mismatch the account is still returned for the
        // caller to check.
        EXPECT_EQ(explained.out, plain.out);
        EXPECT_EQ(explained.exitStatus, plain.exitStatus);
        return explained.err;
    }

    std::string notes() const { return xdg.tree.write("notes.txt", "some notes\n"); }
    std::string applications(const std::string& dataDir) const { return dataDir + "/applications"; }
};

// The builder is a plain function pointer, so a row's lambda cannot capture anything; what it
// needs comes through the two references, and its changes to them reach the test.
struct AccountCase {
    // Also the source of the test's name, through rowName, so no two rows may share a text.
    const char* says;
    // Builds the tree; returns the file to ask about and how a line of the account must start.
    std::pair<std::string, std::string> (*build)(XdgTree& xdg, Environment& environment);
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AccountCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const AccountCase& c, std::ostream* out) {
    *out << c.says;
}

std::string textFile(const XdgTree& xdg) {
    return xdg.tree.write("notes.txt", "some notes\n");
}

const AccountCase cases[] = {
    {"A Hidden file of the ID leaves the application out as Hidden",
     [](XdgTree& xdg, Environment&) {
         // Both applications declare only image/png, so it is the list below that ties them to
         // text/plain.
         const std::string hidden =
             xdg.addApplication(xdg.systemData, "a.desktop", "A", "image/png;", "Hidden=true\n");
         xdg.addApplication(xdg.systemData, "b.desktop", "B", "image/png;");
         xdg.indexApplications();
         // The first is the default, which may be Hidden; the one after it may not.
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Added Associations]\ntext/plain=b.desktop;a.desktop;\n");
         return std::pair{textFile(xdg),
                          "left out: \"a.desktop\": \"" + hidden + "\": it is Hidden"};
     }},
    {"A removed association names the list and line that removed it",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.systemData, "a.desktop", "A", "text/plain;");
         xdg.indexApplications();
         const std::string list = xdg.writeList(xdg.configHome, "mimeapps.list",
                                                "[Removed Associations]\ntext/plain=a.desktop;\n");
         return std::pair{textFile(xdg), "left out: \"a.desktop\": \"" + xdg.systemData +
                                             "/applications/mimeinfo.cache\", [MIME Cache] "
                                             "\"text/plain\" (line 2) is undone by \"" +
                                             list +
                                             "\", [Removed Associations] \"text/plain\" (line 2)"};
     }},
    {"An earlier folder's file of the ID masks a later folder's association",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.systemData, "a.desktop", "A", "text/plain;");
         // The user's file has the same ID but declares image/png, so it takes the ID over without
         // itself being associated with text/plain.
         const std::string mask = xdg.addApplication(xdg.dataHome, "a.desktop", "A", "image/png;");
         xdg.indexApplications();
         return std::pair{textFile(xdg), "left out: \"a.desktop\": \"" + xdg.systemData +
                                             "/applications/mimeinfo.cache\", [MIME Cache] "
                                             "\"text/plain\" (line 2) does not count: \"" +
                                             mask + "\", in an earlier folder, stands for the ID"};
     }},
    {"A TryExec program that is not there is named",
     [](XdgTree& xdg, Environment&) {
         const std::string file = xdg.addApplication(xdg.systemData, "a.desktop", "A",
                                                     "text/plain;", "TryExec=no-such-tool\n");
         xdg.indexApplications();
         return std::pair{textFile(xdg), "left out: \"a.desktop\": \"" + file +
                                             "\": its TryExec program \"no-such-tool\" is not "
                                             "found"};
     }},
    {"A cache older than its folder is stale, and the folder is read",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.systemData, "a.desktop", "A", "text/plain;");
         xdg.indexApplications();
         const std::string folder = xdg.systemData + "/applications";
         // An hour ahead puts the folder clearly after its cache, however coarse the file times
         // are. This must follow the indexing, because creating the cache in the folder sets the
         // folder's time again.
         std::filesystem::last_write_time(folder, std::filesystem::file_time_type::clock::now() +
                                                      std::chrono::hours(1));
         return std::pair{textFile(xdg), "cache: \"" + folder + "/mimeinfo.cache\" is stale"};
     }},
    {"A fresh cache stands for its folder",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.systemData, "a.desktop", "A", "text/plain;");
         // Indexing comes after the last change to the folder; a file added later would make the
         // folder newer than its cache.
         xdg.indexApplications();
         return std::pair{textFile(xdg),
                          "cache: \"" + xdg.systemData + "/applications/mimeinfo.cache\" is fresh"};
     }},
    {"Content that the name does not type is typed by its magic",
     [](XdgTree& xdg, Environment&) {
         // The name has no extension for a glob to match. No application is needed, since the
         // listing is only compared between the two runs.
         return std::pair{xdg.tree.write("paper", "%PDF-1.4\n"),
                          "magic: \"application/pdf\" (priority 50): \"%PDF-\" at offset 0, in \"" +
                              xdg.systemData + "/mime/mime.cache\""};
     }},
    {"A name that one glob matches settles the type",
     [](XdgTree& xdg, Environment&) {
         // The content contradicts the name, so the type can only have come from the glob.
         return std::pair{xdg.tree.write("paper.pdf", "not a pdf\n"),
                          "glob: \"*.pdf\" gives \"application/pdf\" (weight 50, any case), in \"" +
                              xdg.systemData + "/mime/mime.cache\""};
     }},
    {"A default from the desktop's own list names that list",
     [](XdgTree& xdg, Environment& environment) {
         xdg.addApplication(xdg.systemData, "a.desktop", "A", "text/plain;");
         const std::string b = xdg.addApplication(xdg.systemData, "b.desktop", "B", "text/plain;");
         xdg.indexApplications();
         // The desktop's name is put in lower case to find its list: GNOME leads to
         // gnome-mimeapps.list.
         environment["XDG_CURRENT_DESKTOP"] = "GNOME";
         const std::string list = xdg.writeList(xdg.configHome, "gnome-mimeapps.list",
                                                "[Default Applications]\ntext/plain=b.desktop\n");
         return std::pair{textFile(xdg), "default: \"b.desktop\": \"" + b + "\", from \"" + list +
                                             "\", [Default Applications] \"text/plain\" (line 2)"};
     }},
    {"A default that is installed nowhere is passed over with its reason",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.systemData, "a.desktop", "A", "text/plain;");
         xdg.indexApplications();
         const std::string list = xdg.writeList(
             xdg.configHome, "mimeapps.list", "[Default Applications]\ntext/plain=gone.desktop\n");
         return std::pair{textFile(xdg),
                          "default: not \"gone.desktop\", from \"" + list +
                              "\", [Default Applications] \"text/plain\" (line 2): no "
                              "applications folder has a desktop file of this ID"};
     }},
    {"A cap that cuts a walk short is named",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.systemData, "a.desktop", "A", "text/plain;");
         // The bound is inclusive, which makes maxWalkedFolders + 1 folders, one more than the
         // cap. Unlike the other rows with an application, this one does not index, so the folder
         // has to be walked.
         for (std::size_t i = 0; i <= maxWalkedFolders; ++i) {
             xdg.tree.mkdir(numbered("usr/share/applications/folder-%zu", i));
         }
         // The explicit std::string matters: from a bare literal the pair would deduce const
         // char*, and the lambda would no longer convert to the type of build.
         return std::pair{textFile(xdg), std::string("cap reached: maxWalkedFolders: ")};
     }},
    {"A byte that is no printable text is escaped",
     [](XdgTree& xdg, Environment&) {
         const std::string file = xdg.tree.write("odd\x01name.txt", "some notes\n");
         std::string shown = file;
         // One raw byte becomes four visible characters, a backslash and x01. The size in the
         // expected line is that of the content: "some notes" and its newline are 11 bytes.
         shown.replace(shown.find('\x01'), 1, "\\x01");
         return std::pair{file, "file: \"" + shown + "\" is a file of 11 bytes"};
     }},
};

class EndToEndExplainedCase : public EndToEndExplanation,
                              public ::testing::WithParamInterface<AccountCase> {};

TEST_P(EndToEndExplainedCase, TheAccountNamesTheReason) {
    const auto [file, line] = GetParam().build(xdg, environment);
    // Asked only after build has run, since a row may have changed the environment. The search
    // below accepts the text at the start of the account or right after a newline, so the same
    // words in the middle of a line do not count.
    const std::string account = accountOf(file);
    // The line may say more after what the row holds.
    EXPECT_TRUE(account.starts_with(line) || account.find("\n" + line) != std::string::npos)
        << "wanted a line that starts: " << line << "\nin:\n"
        << account;
}

// GoogleTest allows only letters, digits and underscores in these names, so the sentence cannot be
// used as it stands.
std::string rowName(const ::testing::TestParamInfo<AccountCase>& row) {
    return testName(row.param.says);
}

INSTANTIATE_TEST_SUITE_P(Reasons, EndToEndExplainedCase, ::testing::ValuesIn(cases), rowName);

TEST_F(EndToEndExplanation, AnyOtherValueWritesNoAccount) {
    xdg.addApplication(xdg.systemData, "a.desktop", "A", "text/plain;");
    const std::string file = notes();
    // The value "1 " with its trailing space shows that the variable is compared whole, not
    // trimmed or read as a number.
    for (const char* value : {"0", "", "yes", "1 "}) {
        environment["ORVANE_EXPLAIN"] = value;
        const RunResult result = orvane({file});
        EXPECT_EQ(result.err, "") << "ORVANE_EXPLAIN=\"" << value << "\"";
        EXPECT_EQ(result.exitStatus, 0);
    }
}

TEST_F(EndToEndExplanation, AFileThatCannotBeLookedAtSaysWhy) {
    const std::string account = accountOf(xdg.tree.path("missing.txt"));
    // The words in brackets are the C library's message for ENOENT. The text is looked for
    // anywhere in the account, not just at the start of a line.
    EXPECT_NE(account.find("cannot be looked at (No such file or directory): it has no type"),
              std::string::npos)
        << account;
}

} // namespace
} // namespace orvane::testing
