#include "tests/differential/registry_case.h"
#include "tests/support/fixture_tools.h"
#include "tests/support/process.h"
#include "tests/support/xdg_tree.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

// A folder read without its mimeinfo.cache must give what the cache would: orvane on the folder
// alone is compared with GIO on the same folder once update-desktop-database has indexed it.
namespace orvane::testing {
namespace {

struct UncachedCase {
    const char* sentence;
    // The lines of [Desktop Entry] after Type=Application, Name=X and Exec=app %f.
    const char* lines;
    // The file asked about: one of the samples below.
    const char* sample;
    // Where below applications/ the desktop file goes.
    const char* relative = "x.desktop";
};

void PrintTo(const UncachedCase& c, std::ostream* out) {
    *out << c.sentence;
}

const UncachedCase cases[] = {
    {"a blank before the separator is cut", "MimeType=text/plain ;\n", "notes.txt"},
    {"a tab before the separator is cut", "MimeType=text/plain\t;\n", "notes.txt"},
    {"a blank at the end of the line is cut", "MimeType=text/plain \n", "notes.txt"},
    {"blanks around the equals sign and the separator", "MimeType = text/plain ;\n", "notes.txt"},
    {"an escaped blank at the end of an element is cut", "MimeType=text/plain\\s;\n", "notes.txt"},
    {"an escaped tab at the end of an element is cut", "MimeType=text/plain\\t;\n", "notes.txt"},
    {"an escaped line feed at the end of an element is cut", "MimeType=text/plain\\n;\n",
     "notes.txt"},
    {"an alias with a blank before the separator", "MimeType=application/x-pdf ;\n", "paper.pdf"},
    {"a blank before a type is kept, and the value's start is trimmed", "MimeType= text/plain;\n",
     "notes.txt"},
    {"a tab before a later type is kept, so that type is not one",
     "MimeType=text/plain;\timage/png;\n", "picture.png"},
    {"empty elements are passed over", "MimeType=;;text/plain;;\n", "notes.txt"},
    {"a type named twice is claimed once", "MimeType=text/plain;text/plain;\n", "notes.txt"},
    {"a list without a final separator", "MimeType=image/png;text/plain\n", "notes.txt"},
    {"a media type in capitals is no type", "MimeType=Text/Plain;\n", "notes.txt"},
    {"a subtype in capitals is kept as written", "MimeType=text/PLAIN;\n", "notes.txt"},
    {"an alias is claimed as written", "MimeType=application/x-pdf;\n", "paper.pdf"},
    {"an alias and its type both", "MimeType=application/x-pdf;application/pdf;\n", "paper.pdf"},
    {"an invalid escape makes the file claim nothing", "MimeType=text\\/plain;\n", "notes.txt"},
    {"an escaped separator is part of the element", "MimeType=text/plain\\;x;\n", "notes.txt"},
    {"names that are no types claim nothing",
     "MimeType=text;text/;/plain;text/plain/x;text/pla in;text/plain?;\n", "notes.txt"},
    {"a name that is no type does not hide the next one", "MimeType=text/pla in;text/plain;\n",
     "notes.txt"},
    {"a media type the index does not know claims nothing", "MimeType=example/thing;\n",
     "item.thing"},
    {"a media type beginning x- is one", "MimeType=x-custom/thing;\n", "item.xthing"},
    {"the last MimeType line counts", "MimeType=image/png;\nMimeType=text/plain;\n", "notes.txt"},
    {"an earlier MimeType line does not count", "MimeType=text/plain;\nMimeType=image/png;\n",
     "notes.txt"},
    {"a translated MimeType is not read", "MimeType[de]=text/plain;\n", "notes.txt"},
    {"Hidden=1 withdraws the claim", "MimeType=text/plain;\nHidden=1\n", "notes.txt"},
    {"Hidden=True is not a boolean, so the claim stands", "MimeType=text/plain;\nHidden=True\n",
     "notes.txt"},
    {"an application hidden and then shown again", "MimeType=text/plain;\nHidden=true\nHidden=\n",
     "notes.txt"},
    {"a link is indexed and not listed", "MimeType=text/plain;\nType=Link\n", "notes.txt"},
    {"NoDisplay does not matter", "MimeType=text/plain;\nNoDisplay=true\n", "notes.txt"},
    {"a missing TryExec program is indexed and not listed",
     "MimeType=text/plain;\nTryExec=no-such-program\n", "notes.txt"},
    {"a line that is no key file line makes the file claim nothing",
     "MimeType=text/plain;\nnot a key\n", "notes.txt"},
    {"a file in a subfolder claims with its ID", "MimeType=text/plain;\n", "notes.txt",
     "kde4/x.desktop"},
};

// The common types, and two whose media types only a custom database has.
std::string packageWithCustomTypes() {
    return mimePackage(commonMimeTypes() + R"(  <mime-type type="example/thing">
    <comment>a thing</comment>
    <glob pattern="*.thing"/>
  </mime-type>
  <mime-type type="x-custom/thing">
    <comment>a custom thing</comment>
    <glob pattern="*.xthing"/>
  </mime-type>
)");
}

class DifferentialUncachedFolder : public ::testing::TestWithParam<UncachedCase> {};

TEST_P(DifferentialUncachedFolder, GivesWhatGioGivesOnceTheFolderIsIndexed) {
    if (!fixtureToolsInstalled()) {
        GTEST_SKIP() << "needs update-mime-database and update-desktop-database";
    }
    XdgTree xdg;
    xdg.compileMime(packageWithCustomTypes());
    xdg.writeDesktopFile(xdg.systemData, GetParam().relative,
                         desktopEntry(std::string("Name=X\nExec=app %f\n") + GetParam().lines));
    xdg.tree.write("notes.txt", "some notes\n");
    xdg.tree.write("paper.pdf", "%PDF-1.4\n");
    xdg.tree.write("picture.png", "\x89PNG\r\n\x1a\n");
    xdg.tree.write("item.thing", "a thing\n");
    xdg.tree.write("item.xthing", "a custom thing\n");
    const std::string file = xdg.tree.path(GetParam().sample);

    const RunResult uncached = run(ORVANE_BINARY, {file}, xdg.environment());
    xdg.indexApplications();
    const RunResult gio = run(GIO_REFERENCE_BINARY, {file}, xdg.environment());

    ASSERT_EQ(gio.exitStatus, 0) << gio;
    EXPECT_EQ(uncached.exitStatus, 0) << uncached;
    EXPECT_EQ(uncached.out, gio.out) << "GIO on the indexed folder: " << gio.out
                                     << "orvane on the folder alone: " << uncached.out;
}

std::string rowName(const ::testing::TestParamInfo<UncachedCase>& row) {
    return testName(row.param.sentence);
}

INSTANTIATE_TEST_SUITE_P(Spellings, DifferentialUncachedFolder, ::testing::ValuesIn(cases),
                         rowName);

} // namespace
} // namespace orvane::testing
