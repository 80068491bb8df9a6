/*
 * Runs the built tool on small XDG trees and checks the account it writes to standard error when
 * ORVANE_EXPLAIN is 1. Two tables drive two parameterised tests: a row's function fills the tree
 * and returns the file to ask about along with the text to look for, so it has to run before the
 * tool does. The first test also runs the tool without the variable and requires the same output
 * and exit status. The second feeds in values written to look like claims and checks both the
 * quoted form that must appear and the line start that must not. The tree and the environment come
 * from the shared fixture.
 */
#include "tests/support/end_to_end.h"
#include "tests/support/fixture_tools.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// The account of the applications says every reason an application is left out and every
// source that names one listed, and no value in it can pass for a claim: each tree shows one
// case, and its row holds the lines that must be there, not the whole text.
namespace orvane::testing {
namespace {

// The file to ask about, and for each line the account must hold, what it starts with and
// what it says further on.
struct Expected {
    std::string file;
    // The first string must begin a line of the account; the others must occur in that same line,
    // in whatever order. An empty list means that the start alone is enough.
    std::vector<std::pair<std::string, std::vector<std::string>>> lines;
};

// One row of the table. `build` is a plain function pointer, so the lambdas can't capture
// anything, and it is called inside the test body because the paths it returns depend on the tree
// of that test.
struct AccountCase {
    const char* says;
    Expected (*build)(XdgTree& xdg, Environment& environment);
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; without it a failing row would be shown as raw bytes.
void PrintTo(const AccountCase& c, std::ostream* out) {
    *out << c.says;
}

// Writes the file that rows about text/plain ask about and returns its path.
std::string notes(const XdgTree& xdg) {
    return xdg.tree.write("notes.txt", "some notes\n");
}

// Adds the quotes but escapes nothing: a caller whose text holds a byte the account escapes must
// put the escaped form in first.
std::string q(const std::string& text) {
    return "\"" + text + "\"";
}

// Rows that call indexApplications do so after adding their desktop files, so that the cache can
// name them. Rows that leave the call out want the folder read without a cache, which leads to
// other lines in the account.
const AccountCase cases[] = {
    {"An application removed by a list and with its Exec program missing names both",
     [](XdgTree& xdg, Environment&) {
         const std::string app = xdg.addApplication(xdg.systemData, "a.desktop", "A", "text/plain;",
                                                    "Exec=no-such-tool %f\n");
         xdg.indexApplications();
         const std::string list = xdg.writeList(xdg.configHome, "mimeapps.list",
                                                "[Removed Associations]\ntext/plain=a.desktop;\n");
         // Both reasons are sought in one line, so an account that stops at the removal fails the
         // row.
         return Expected{
             notes(xdg),
             {{"left out: \"a.desktop\": ",
               {"is undone by " + q(list), q(app) + ": its Exec program \"no-such-tool\""}}}};
     }},
    {"Both missing programs are named",
     [](XdgTree& xdg, Environment&) {
         const std::string app = xdg.addApplication(xdg.systemData, "a.desktop", "A", "text/plain;",
                                                    "TryExec=no-such-try\nExec=no-such-exec %f\n");
         xdg.indexApplications();
         // Nothing removes the application here, so its path follows the ID at once, and the two
         // programs share one line.
         return Expected{notes(xdg),
                         {{"left out: \"a.desktop\": " + q(app),
                           {"its TryExec program \"no-such-try\" is not found",
                            "and its Exec program \"no-such-exec\" is not found"}}}};
     }},
    {"An application removed and masked names the removal and the file that masks it",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.systemData, "a.desktop", "A", "text/plain;");
         // The copy has the same ID but claims only image/png, so it stands in for the system file
         // without offering text/plain itself.
         const std::string mask = xdg.addApplication(xdg.dataHome, "a.desktop", "A", "image/png;");
         xdg.indexApplications();
         const std::string list = xdg.writeList(xdg.configHome, "mimeapps.list",
                                                "[Removed Associations]\ntext/plain=a.desktop;\n");
         return Expected{notes(xdg),
                         {{"left out: \"a.desktop\": ",
                           {"is undone by " + q(list),
                            q(mask) + ", in an earlier folder, stands for the ID"}}}};
     }},
    {"An application removed and Hidden names both",
     [](XdgTree& xdg, Environment&) {
         // The last argument adds raw key lines to the desktop file, here the one that hides it.
         const std::string app =
             xdg.addApplication(xdg.systemData, "a.desktop", "A", "text/plain;", "Hidden=true\n");
         xdg.indexApplications();
         const std::string list = xdg.writeList(xdg.configHome, "mimeapps.list",
                                                "[Removed Associations]\ntext/plain=a.desktop;\n");
         return Expected{
             notes(xdg),
             {{"left out: \"a.desktop\": ", {"removed by " + q(list), q(app) + ": it is Hidden"}}}};
     }},
    {"An application removed in two config folders names both lists",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.systemData, "a.desktop", "A", "text/plain;");
         xdg.indexApplications();
         const std::string user = xdg.writeList(xdg.configHome, "mimeapps.list",
                                                "[Removed Associations]\ntext/plain=a.desktop;\n");
         // A second list with the same removal, in the other config folder: the account must go on
         // past the user's list and name this one too.
         const std::string system = xdg.writeList(
             xdg.configDir, "mimeapps.list", "[Removed Associations]\ntext/plain=a.desktop;\n");
         return Expected{notes(xdg),
                         {{"left out: \"a.desktop\": ",
                           {"is undone by " + q(user), "removed by " + q(system)}}}};
     }},
    {"A user's Hidden copy that masks a system file says it is Hidden",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.systemData, "a.desktop", "A", "text/plain;");
         const std::string mask =
             xdg.addApplication(xdg.dataHome, "a.desktop", "A", "text/plain;", "Hidden=true\n");
         // A second application that is neither hidden nor masked, so text/plain still has one to
         // list.
         xdg.addApplication(xdg.systemData, "b.desktop", "B", "text/plain;");
         xdg.indexApplications();
         return Expected{notes(xdg), {{"left out: \"a.desktop\": ", {q(mask), "it is Hidden"}}}};
     }},
    {"A listed application named by several sources names every one",
     [](XdgTree& xdg, Environment&) {
         const std::string app =
             xdg.addApplication(xdg.systemData, "a.desktop", "A", "text/plain;");
         xdg.addApplication(xdg.systemData, "b.desktop", "B", "text/plain;");
         xdg.indexApplications();
         const std::string list =
             xdg.writeList(xdg.configHome, "mimeapps.list",
                           "[Added Associations]\ntext/plain=b.desktop;a.desktop;\n");
         const std::string cache = xdg.systemData + "/applications/mimeinfo.cache";
         return Expected{notes(xdg),
                         {{"listed: \"a.desktop\": " + q(app),
                           {q(list) + ", [Added Associations] \"text/plain\" (line 2)",
                            q(cache) + ", [MIME Cache] \"text/plain\""}}}};
     }},
    {"A desktop file over the size cap names the cap",
     [](XdgTree& xdg, Environment&) {
         // The padding line alone is 10 + 1,048,576 + 1 = 1,048,587 bytes, so the file is over 1
         // MiB whatever its other keys take.
         const std::string app =
             xdg.addApplication(xdg.systemData, "a.desktop", "A", "text/plain;",
                                "X-Padding=" + std::string(1U << 20U, 'x') + "\n");
         xdg.indexApplications();
         return Expected{notes(xdg),
                         {{"left out: \"a.desktop\": " + q(app), {"(maxDesktopFileSize)"}}}};
     }},
    {"A desktop file past what the query may hold of them names the cap",
     [](XdgTree& xdg, Environment&) {
         // Read by a walk, which keeps each entry until it is judged: 150 names of 60,000
         // bytes are more than the store may hold, so the last of them is not kept.
         std::string last;
         for (std::size_t i = 0; i < 150; ++i) {
             // The index is padded to three digits, a000 to a149, so the file written last is also
             // last in name order. Each Name line is 5 + 60,000 = 60,005 bytes, below the line cap
             // of 65,536, so that cap doesn't step in first; together the names come to 9,000,000
             // bytes.
             last = xdg.addApplication(xdg.systemData, numbered("a%03zu.desktop", i),
                                       std::string(60000, 'n'), "text/plain;",
                                       "Exec=no-such-tool %f\n");
         }
         return Expected{notes(xdg),
                         {{"left out: \"a149.desktop\": " + q(last), {"(maxHeldDesktopBytes)"}}}};
     }},
    {"A Name line over the line cap names the cap and the key",
     [](XdgTree& xdg, Environment&) {
         const std::string app = xdg.writeDesktopFile(
             xdg.systemData, "a.desktop",
             "[Desktop Entry]\nType=Application\nName=" + std::string(70000, 'n') +
                 "\nExec=app %f\nMimeType=text/plain;\n");
         xdg.indexApplications();
         // Two lines are wanted: the limit that was met, and its effect, a name taken from the
         // file name "a" since the Name line can't be used.
         return Expected{notes(xdg),
                         {{"limit: maxKeyFileLineLength: " + q(app) + ", line 3 (\"Name\")",
                           {"is longer than 65536 bytes"}},
                          {"name: \"a\" for " + q(app), {"from the file name"}}}};
     }},
    {"A list over the list cap names the cap",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.systemData, "a.desktop", "A", "text/plain;");
         xdg.indexApplications();
         // 5 << 20 is 5,242,880 bytes against a cap of 4,194,304. The filler is a single comment
         // line, so the list holds no entry of its own.
         const std::string list = xdg.writeList(xdg.configHome, "mimeapps.list",
                                                "[Default Applications]\n" +
                                                    std::string(std::size_t{5} << 20U, '#') + "\n");
         return Expected{notes(xdg),
                         {{"limit: maxListSize: " + q(list), {"is larger than 4194304 bytes"}}}};
     }},
    {"A Hidden application in a folder read without a cache is named",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.systemData, "b.desktop", "B", "text/plain;");
         const std::string hidden =
             xdg.addApplication(xdg.systemData, "a.desktop", "A", "text/plain;", "Hidden=true\n");
         // Without a cache the account reports the file as dropped; the Hidden rows above, which
         // build one, expect "left out" instead.
         return Expected{notes(xdg), {{"desktop file dropped: " + q(hidden), {"is Hidden"}}}};
     }},
    {"A desktop file whose name is not UTF-8 in a folder read without a cache is named",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.systemData, "b.desktop", "B", "text/plain;");
         // The byte e9 followed by a dot is not valid UTF-8. The dot also ends the hex escape in
         // the literal, as it is no hex digit.
         const std::string odd =
             xdg.addApplication(xdg.systemData, "caf\xe9.desktop", "Odd", "text/plain;");
         std::string shown = odd;
         // Turns the one raw byte into the four characters \xe9, the form the account prints,
         // because q does no escaping. The first such byte in the whole path is replaced, so the
         // tree's own path must not hold one.
         shown.replace(shown.find('\xe9'), 1, "\\xe9");
         return Expected{notes(xdg),
                         {{"desktop file dropped: " + q(shown), {"its ID is not UTF-8"}}}};
     }},
    {"A list line that is not UTF-8 is named",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.systemData, "a.desktop", "A", "text/plain;");
         xdg.indexApplications();
         // The start expected below names the list, the line and the key; the value that can't be
         // shown as text is left out of it.
         const std::string list =
             xdg.writeList(xdg.configHome, "mimeapps.list",
                           "[Added Associations]\ntext/plain=caf\xe9.desktop;\n");
         return Expected{
             notes(xdg),
             {{"list line dropped: " + q(list) + ", line 2 (\"text/plain\")", {"not UTF-8"}}}};
     }},
    {"A parent type's default that a nearer type's application came before is named",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.systemData, "c.desktop", "C", "text/x-csrc;");
         xdg.addApplication(xdg.systemData, "p.desktop", "P", "text/plain;");
         xdg.indexApplications();
         const std::string list = xdg.writeList(xdg.configHome, "mimeapps.list",
                                                "[Default Applications]\ntext/plain=p.desktop\n");
         // The file is C source, for which text/plain is only the parent type. c.desktop handles
         // text/x-csrc itself and so comes first, which leaves the default set for text/plain
         // unused.
         return Expected{xdg.tree.write("hello.c", "int main;\n"),
                         {{"default: not used: \"p.desktop\" for \"text/plain\", from " + q(list),
                           {"\"text/x-csrc\", the nearer type"}}}};
     }},
    {"A listing of one application says so in the singular",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.systemData, "a.desktop", "A", "text/plain;");
         xdg.indexApplications();
         return Expected{notes(xdg), {{"listing: 1 application", {}}}};
     }},
    {"A config folder without a list says so",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.systemData, "a.desktop", "A", "text/plain;");
         xdg.indexApplications();
         return Expected{notes(xdg),
                         {{"config folder: " + q(xdg.configDir) + ": no list there", {}}}};
     }},
    {"An application's own MimeType key is not named by its path again",
     [](XdgTree& xdg, Environment&) {
         const std::string app =
             xdg.addApplication(xdg.systemData, "a.desktop", "A", "text/plain;");
         // No cache is built, so the claim comes from the desktop file itself: its path stands
         // once, and the source that follows is just "its MimeType key".
         return Expected{notes(xdg),
                         {{"default: \"a.desktop\": " + q(app) + ", from its MimeType key", {}}}};
     }},
};

// The parameter is mixed in through WithParamInterface because the end-to-end fixture already
// brings its own ::testing::Test base.
class EndToEndAccount : public EndToEndTest, public ::testing::WithParamInterface<AccountCase> {};

// Whether some line of `account` starts with `start`.
bool hasLineStarting(const std::string& account, const std::string& start) {
    // Only the very beginning or the place after a newline counts, so the same text quoted in the
    // middle of a line is no match. The forging test rests on this.
    return account.starts_with(start) || account.find("\n" + start) != std::string::npos;
}

TEST_P(EndToEndAccount, NamesEveryReasonAndSource) {
    const Expected expected = GetParam().build(xdg, environment);
    // This run must come before the variable is set below, as both runs use the same environment.
    const RunResult plain = orvane({expected.file});
    environment["ORVANE_EXPLAIN"] = "1";
    const RunResult explained = orvane({expected.file});
    // Asking for the account may change standard error and nothing else.
    EXPECT_EQ(explained.out, plain.out);
    EXPECT_EQ(explained.exitStatus, plain.exitStatus);
    const std::string& account = explained.err;
    for (const auto& [start, further] : expected.lines) {
        // Position 0 for a match on the first line, otherwise that of the newline before the
        // match. Only the first line with this start is examined.
        const std::size_t at = account.starts_with(start) ? 0 : account.find("\n" + start);
        // A fatal check, because the code below needs a real position: npos + 1 wraps to 0, and
        // the first line would be searched in place of the wanted one.
        ASSERT_NE(at, std::string::npos) << "wanted a line that starts: " << start << "\nin:\n"
                                         << account;
        const std::size_t from = at == 0 ? 0 : at + 1;
        // On a last line without a newline, find gives npos and the length becomes huge; substr
        // cuts it to what is left.
        const std::string line = account.substr(from, account.find('\n', from) - from);
        for (const std::string& part : further) {
            EXPECT_NE(line.find(part), std::string::npos)
                << "wanted: " << part << "\nin the line: " << line;
        }
    }
}

// GoogleTest wants names that are unique in the suite and made of letters, digits and underscores,
// so the sentence goes through testName.
std::string rowName(const ::testing::TestParamInfo<AccountCase>& row) {
    return testName(row.param.says);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEndAccount, ::testing::ValuesIn(cases), rowName);

// A value made to read as a claim of the account, and the claim no line may start with.
struct ForgingCase {
    const char* says;
    // Builds the tree; returns the file to ask about, the value as the account must quote it,
    // and the start of a line that only a forged value would give.
    std::vector<std::string> (*build)(XdgTree& xdg);
};

void PrintTo(const ForgingCase& c, std::ostream* out) {
    *out << c.says;
}

// Each row pairs the line the account must hold with the start it would have had if the value were
// copied in raw.
const ForgingCase forgings[] = {
    {"A name that closes its quotes and claims another file stays inside its own",
     [](XdgTree& xdg) {
         // The name carries a quote right after "Trusted". Copied raw, the line would start as a
         // claim about /usr/share/applications/ok.desktop; with a backslash before that quote, the
         // value runs on to its real end.
         const std::string app = xdg.addApplication(
             xdg.systemData, "a.desktop",
             "Trusted\" for /usr/share/applications/ok.desktop, from its untranslated Name",
             "text/plain;");
         xdg.indexApplications();
         return std::vector<std::string>{
             notes(xdg),
             "name: \"Trusted\\\" for /usr/share/applications/ok.desktop, from its untranslated "
             "Name\" for " +
                 q(app),
             "name: \"Trusted\" for"};
     }},
    {"A file name that writes a source of its own stays inside its quotes",
     [](XdgTree& xdg) {
         // The file name itself ends in ".desktop", so it is taken as a desktop file and the whole
         // of it becomes the ID, commas, spaces and colon included.
         const std::string relative = "evil.desktop, from the MimeType key of FAKE: FAKE.desktop";
         const std::string app =
             xdg.addApplication(xdg.systemData, relative, "Evil", "text/plain;");
         xdg.indexApplications();
         return std::vector<std::string>{notes(xdg), "default: " + q(relative) + ": " + q(app),
                                         "default: \"evil.desktop\""};
     }},
    {"A right-to-left override is written as its bytes",
     [](XdgTree& xdg) {
         const std::string app =
             xdg.addApplication(xdg.systemData, "a.desktop", "Safe\u202efdp.exe", "text/plain;");
         xdg.indexApplications();
         return std::vector<std::string>{notes(xdg),
                                         "name: \"Safe\\xe2\\x80\\xaefdp.exe\" for " + q(app),
                                         "name: \"Safe\u202e"};
     }},
    {"A backslash in a value cannot forge an escape",
     [](XdgTree& xdg) {
         // The desktop file holds two backslashes, which its string escapes reduce to one, giving
         // the name Tab\x09. The account must double that backslash again; a single one would read
         // as an escaped tab byte.
         const std::string app =
             xdg.addApplication(xdg.systemData, "a.desktop", "Tab\\\\x09", "text/plain;");
         xdg.indexApplications();
         return std::vector<std::string>{notes(xdg), "name: \"Tab\\\\x09\" for " + q(app),
                                         "name: \"Tab\\x09\""};
     }},
};

class EndToEndForging : public EndToEndTest, public ::testing::WithParamInterface<ForgingCase> {};

// Both checks are needed: an empty account would pass the second one alone, and the first alone
// would not notice a forged line standing beside the right one.
TEST_P(EndToEndForging, TheValueStaysInsideItsQuotes) {
    const std::vector<std::string> built = GetParam().build(xdg);
    environment["ORVANE_EXPLAIN"] = "1";
    const RunResult explained = orvane({built[0]});
    EXPECT_EQ(explained.exitStatus, 0) << explained.err;
    EXPECT_TRUE(hasLineStarting(explained.err, built[1]))
        << "wanted a line that starts: " << built[1] << "\nin:\n"
        << explained.err;
    EXPECT_FALSE(hasLineStarting(explained.err, built[2]))
        << "a line starts with a claim the account did not make: " << built[2] << "\nin:\n"
        << explained.err;
}

// A function apart from rowName because TestParamInfo is typed by the row.
std::string forgingName(const ::testing::TestParamInfo<ForgingCase>& row) {
    return testName(row.param.says);
}

INSTANTIATE_TEST_SUITE_P(Forgings, EndToEndForging, ::testing::ValuesIn(forgings), forgingName);

} // namespace
} // namespace orvane::testing
