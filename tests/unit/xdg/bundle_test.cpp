#include "entry/application_entry.h"
#include "platform/json.h"
#include "tests/support/temp_tree.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvane {
namespace {

using platform::FileUrl;
using platform::Value;

struct BundleCase {
    const char* says;
    const char* desktopEntry;
    const char* name;
};

// A desktop file is the bundle here: its display name is the Name the locale selects, its
// name the plain Name. Both are text in most files and differ wherever a translation exists,
// so the display name must be asked for first.
TEST(DesktopBundle, TheNameTheLocaleSelectsComesBeforeThePlainName) {
    // The process reads its environment once, when the first bundle is opened.
    ASSERT_EQ(setenv("LANGUAGE", "fr", 1), 0);
    const std::vector<BundleCase> cases = {
        {"A translation for the locale is the name.", "Name=Plain\nName[fr]=Affiché\n", "Affiché"},
        {"An empty translation is a name too.", "Name=Plain\nName[fr]=\n", ""},
        {"Without one for the locale the plain Name serves.", "Name=Plain\nName[de]=Schlicht\n",
         "Plain"},
        {"A translation that is not UTF-8 is no text.", "Name=Plain\nName[fr]=\xFF\n", "Plain"},
        {"Without any Name, the file name without its extension.", "Type=Application\n", "no.name"},
    };
    testing::TempTree tree;
    // A run reads each desktop file once: each case has a folder of its own.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const BundleCase& c = cases[i];
        const std::string path = tree.write(std::to_string(i) + "/no.name.desktop",
                                            std::string("[Desktop Entry]\n") + c.desktopEntry);
        const Value expected(
            Value::Dictionary{{"path", path}, {"name", c.name}, {"isDefault", false}});
        // As JSON, which a failure prints readably.
        EXPECT_EQ(platform::writeJson(makeEntry(1, FileUrl::fromPath(path))).value(),
                  platform::writeJson(expected).value())
            << c.says;
    }
}

} // namespace
} // namespace orvane
