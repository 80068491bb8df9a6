#include "platform/xdg/desktop/language_names.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvane::xdg {
namespace {

struct AliasCase {
    const char* says;
    std::string aliases;
    const char* localeList;
    const char* first; // the best language name
};

// locale.alias as the desktop reads it: the first "name alias" line of a name, in 255-byte
// pieces, through chains of aliases.
TEST(LanguageNames, GoThroughLocaleAliasAsTheDesktopReadsIt) {
    const std::string longComment = "#" + std::string(300, 'c') + "\n";
    const std::vector<AliasCase> cases = {
        {"A name without a line stays.", "deutsch de_DE.ISO-8859-1\n", "fr", "fr"},
        {"A name is mapped by its line.", "# c\ndeutsch de_DE.ISO-8859-1\n", "deutsch",
         "de_DE.ISO-8859-1"},
        {"The first line of a name counts.", "x de\nx fr\n", "x", "de"},
        {"A line with no alias is passed over.", "x\nx fr\n", "x", "fr"},
        {"Blanks and tabs separate the columns, ':' ends the name too.",
         "  x \t fr  \ny:it\tjunk\n", "y", "it"},
        {"Indented lines count.", "\t x fr\n", "x", "fr"},
        {"A longer name that starts with the name is another name.", "xy fr\nx it\n", "x", "it"},
        {"Aliases are followed in chains.", "a b\nb c\nc de\n", "a", "de"},
        {"An alias to itself ends the chain.", "a a\n", "a", "a"},
        {"A loop ends after the steps allowed.", "a b\nb a\n", "a", "b"},
        {"A line over 255 bytes is read in pieces, each a line of its own.",
         "#" + std::string(254, 'c') + "x fr\n", "x", "fr"},
        {"A comment over 255 bytes hides nothing after it on its next line.",
         longComment + "x fr\n", "x", "fr"},
        {"Each name of the list is mapped.", "a de\n", "it:a", "it"},
    };
    for (const AliasCase& c : cases) {
        SCOPED_TRACE(c.says);
        const std::vector<std::string> names = languageNames(c.localeList, c.aliases);
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.front(), c.first);
    }
    EXPECT_EQ(languageNames("it:a", "a de\n"), (std::vector<std::string>{"it", "de", "C"}));
}

} // namespace
} // namespace orvane::xdg
