// The whole tool, built on GNUstep's Foundation, run on fixture bundles: the registry's answer
// comes from a fixture (workspace_shim.mm), everything after it is the tool's own code on
// GNUstep's NSURL, NSBundle and property-list parser.
#include "tests/apple/bundle_fixture.h"
#include "tests/support/listing.h"
#include "tests/support/process.h"

#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace orvane::testing {
namespace {

class GnustepTool : public ::testing::Test {
  protected:
    void SetUp() override {
        ::mkdir(home().c_str(), 0700);
        document = bundles.path() + "/notes.txt";
        std::ofstream(document) << "some words\n";
    }

    [[nodiscard]] std::string home() const { return bundles.path() + "/home"; }

    // The registry answers with these URLs, in this order, for any file that exists.
    void registerApplications(const std::vector<std::string>& urls) const {
        std::ofstream registry(bundles.path() + "/registry.txt");
        for (const std::string& url : urls) {
            registry << url << '\n';
        }
    }

    [[nodiscard]] std::string fileUrl(const std::string& path) const { return "file://" + path; }

    RunResult orvane(const std::vector<std::string>& arguments,
                     const RunOptions& options = {}) const {
        return run(ORVANE_GNUSTEP_BINARY, arguments,
                   {{"HOME", home()}, {"ORVANE_TEST_REGISTRY", bundles.path() + "/registry.txt"}},
                   options);
    }

    const test::BundleDirectory bundles;
    std::string document;
};

TEST_F(GnustepTool, ListsEveryApplicationWithTheNameItsBundleGives) {
    const std::string shown = bundles.addBundle(
        "Shown.app", "<key>CFBundleDisplayName</key><string>Document Viewer</string>"
                     "<key>CFBundleName</key><string>Viewer</string>");
    const std::string empty =
        bundles.addBundle("Empty.app", "<key>CFBundleDisplayName</key><string></string>"
                                       "<key>CFBundleName</key><string>Not this</string>");
    const std::string number =
        bundles.addBundle("Number.app", "<key>CFBundleDisplayName</key><integer>7</integer>"
                                        "<key>CFBundleName</key><string>Numbered</string>");
    const std::string boolean =
        bundles.addBundle("Boolean.app", "<key>CFBundleDisplayName</key><true/>"
                                         "<key>CFBundleName</key><string>Flagged</string>");
    const std::string list = bundles.addBundle(
        "List.app", "<key>CFBundleDisplayName</key><array><string>Not this</string></array>"
                    "<key>CFBundleName</key><string>Listed</string>");
    const std::string dictionary = bundles.addBundle(
        "Dictionary.app", "<key>CFBundleDisplayName</key><dict><key>a</key><string>b</string>"
                          "</dict><key>CFBundleName</key><dict/>");
    const std::string nameless = bundles.addBundle(
        "Tool.Beta.app", "<key>CFBundleIdentifier</key><string>org.example.tool</string>");
    const std::string bare = bundles.addDirectory("Bare.app");
    const std::string missing = bundles.path() + "/Missing.app";
    const std::string quoted =
        bundles.addBundle("Quoted.app", "<key>CFBundleName</key><string>Say \"hi\" \\ \xC3\xA9"
                                        "diteur \xE6\x96\x87"
                                        " \xF0\x9F\x98\x80</string>");
    registerApplications({fileUrl(shown) + "/", fileUrl(empty), fileUrl(number), fileUrl(boolean),
                          fileUrl(list), fileUrl(dictionary), fileUrl(nameless), fileUrl(bare),
                          fileUrl(missing), fileUrl(quoted)});

    const RunResult result = orvane({document});

    EXPECT_EQ(result.exitStatus, 0) << result;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, listing({{shown, "Document Viewer"},
                                   {empty, ""},
                                   {number, "Numbered"},
                                   {boolean, "Flagged"},
                                   {list, "Listed"},
                                   {dictionary, "Dictionary"},
                                   {nameless, "Tool.Beta"},
                                   {bare, "Bare"},
                                   {missing, "Missing"},
                                   {quoted, "Say \"hi\" \\ \xC3\xA9"
                                            "diteur \xE6\x96\x87 \xF0\x9F\x98\x80"}}));
}

// No entry of the registry's answer is dropped or moved: one that is no file URL keeps its
// place, so the default stays the default.
TEST_F(GnustepTool, KeepsEntriesThatAreNotFileUrlsInTheirPlace) {
    const std::string tool =
        bundles.addBundle("Tool.app", "<key>CFBundleName</key><string>Tool</string>");
    registerApplications({"https://example.org", "mailto:someone@example.org",
                          "https://example.org/apps/Web.app", fileUrl(tool)});

    const RunResult result = orvane({document});

    EXPECT_EQ(result.exitStatus, 0) << result;
    EXPECT_EQ(result.out, listing({{"https://example.org", "example"},
                                   {"mailto:someone@example.org", "mailto:someone@example"},
                                   {"https://example.org/apps/Web.app", "Web"},
                                   {tool, "Tool"}}));
}

TEST_F(GnustepTool, PercentEscapesInTheRegistrysUrlsAreDecoded) {
    const std::string editor =
        bundles.addBundle("Sample Editor.app", "<key>CFBundleIdentifier</key><string>x.y</string>");
    registerApplications({"file://" + bundles.path() + "/Sample%20Editor.app/"});

    const RunResult result = orvane({document});

    EXPECT_EQ(result.exitStatus, 0) << result;
    EXPECT_EQ(result.out, listing({{editor, "Sample Editor"}}));
}

// An argument that is not UTF-8 is not among these: GNUstep's Foundation turns every argument
// into a string as it starts, and ends the process on one it cannot decode.
struct EmptyCase {
    const char* name;
    const char* argument;
};

// A row's own name, where gtest would print its bytes.
void PrintTo(const EmptyCase& row, std::ostream* out) {
    *out << row.name;
}

class GnustepToolEmpty : public GnustepTool, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(GnustepToolEmpty, ListsNothing) {
    registerApplications({fileUrl(bundles.addBundle("Tool.app", ""))});
    const std::string argument =
        GetParam().argument[0] == '/' ? bundles.path() + GetParam().argument : GetParam().argument;

    const RunResult result = orvane({argument});

    EXPECT_EQ(result.exitStatus, 0) << result;
    EXPECT_EQ(result.out, "[]\n");
    EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(Arguments, GnustepToolEmpty,
                         ::testing::Values(EmptyCase{"AFileThatDoesNotExist", "/none.txt"},
                                           EmptyCase{"AnEmptyArgument", ""}),
                         [](const ::testing::TestParamInfo<EmptyCase>& row) {
                             return row.param.name;
                         });

TEST_F(GnustepTool, ArgumentsAfterThePathAreIgnored) {
    const std::string tool =
        bundles.addBundle("Tool.app", "<key>CFBundleName</key><string>Tool</string>");
    registerApplications({fileUrl(tool)});

    const RunResult result = orvane({document, "--help", "", "-NSLanguages", "(French)"});

    EXPECT_EQ(result.exitStatus, 0) << result;
    EXPECT_EQ(result.out, listing({{tool, "Tool"}}));
}

TEST_F(GnustepTool, NoArgumentIsAUsageFailure) {
    const RunResult result = orvane({});

    EXPECT_EQ(result.exitStatus, 1) << result;
    EXPECT_EQ(result.err, "usage: orvane <file-path>\n");
    EXPECT_EQ(result.out, "");
}

TEST_F(GnustepTool, AListingThatCannotBeWrittenFails) {
    registerApplications({fileUrl(bundles.addBundle("Tool.app", ""))});

    const RunResult result = orvane({document}, {.stdoutFile = "/dev/full"});

    EXPECT_EQ(result.exitStatus, 3) << result;
    EXPECT_EQ(result.err, "failed to write output: No space left on device\n");
}

TEST_F(GnustepTool, TheAccountGivesEachUrlAndWhereEachNameCameFrom) {
    const std::string shown = bundles.addBundle(
        "Shown.app", "<key>CFBundleDisplayName</key><string>Document Viewer</string>");
    const std::string named =
        bundles.addBundle("Named.app", "<key>CFBundleName</key><string>Viewer</string>");
    const std::string plain = bundles.addBundle("Plain.app", "");
    registerApplications({fileUrl(shown), fileUrl(named), fileUrl(plain)});

    const RunResult result = run(ORVANE_GNUSTEP_BINARY, {document},
                                 {{"HOME", home()},
                                  {"ORVANE_TEST_REGISTRY", bundles.path() + "/registry.txt"},
                                  {"ORVANE_EXPLAIN", "1"}});
    EXPECT_EQ(result.out, orvane({document}).out);
    for (const std::string& line : {
             "default: \"" + fileUrl(shown) + "\"",
             "listed: \"" + fileUrl(named) + "\"",
             "name: \"Document Viewer\" for \"" + shown + "\", from CFBundleDisplayName",
             "name: \"Viewer\" for \"" + named + "\", from CFBundleName",
             "name: \"Plain\" for \"" + plain + "\", from the file name",
         }) {
        EXPECT_NE(result.err.find(line), std::string::npos) << line << "\nin:\n" << result.err;
    }
}

} // namespace
} // namespace orvane::testing
