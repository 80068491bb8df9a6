#include "platform/xdg/desktop/desktop_entry.h"
#include "platform/xdg/desktop/language_names.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace orvane::xdg {
namespace {

struct LocaleCase {
    const char* says;
    std::string localeList;
    std::optional<std::string> expected;
};

TEST(DesktopEntryName, PicksTheBestVariantOfTheFirstLanguageThatHasOne) {
    const std::string text = "[Desktop Entry]\n"
                             "Name=plain\n"
                             "Name[de]=de\n"
                             "Name[de_DE]=de_DE\n"
                             "Name[de@euro]=de@euro\n"
                             "Name[de_DE@euro]=de_DE@euro\n"
                             "Name[de_DE.UTF-8]=de_DE.UTF-8\n"
                             "Name[sr@latin]=sr@latin\n"
                             "Name[C]=C\n"
                             "Name[]=empty\n"
                             "Name[fr]=bad\\x\n"
                             "Name[es]=bad\xFF\n"
                             "Name[DE]=upper\n";
    const std::vector<LocaleCase> cases = {
        {"The full name wins where it is translated.", "de_DE@euro", "de_DE@euro"},
        {"The codeset is tried with the territory before the modifier goes.", "de_DE.UTF-8@euro",
         "de_DE@euro"},
        {"A translation for the codeset is found.", "de_DE.UTF-8", "de_DE.UTF-8"},
        {"The territory falls back to the language.", "de_AT", "de"},
        {"The modifier is kept before the territory goes.", "de_AT@euro", "de@euro"},
        {"A language with a modifier only.", "sr@latin", "sr@latin"},
        {"A modifier that is not translated falls back to the language.", "sr@cyrillic",
         std::nullopt},
        {"Locale names match case by case.", "DE", "upper"},
        {"Nothing matches.", "it", std::nullopt},
        {"The first language that has a variant wins.", "it:de_CH", "de"},
        {"C means the untranslated name, even where Name[C] exists.", "C", std::nullopt},
        {"The search stops at C.", "it:C:de", std::nullopt},
        {"An empty language name selects the key with empty brackets.", "it::de", "empty"},
        {"A translation with a bad escape is passed over.", "fr:de", "de"},
        {"A variant that is not UTF-8 is passed over.", "es:de", "de"},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.says);
        const LocaleRanks ranks(languageNames(c.localeList, ""));
        const std::optional<DesktopEntry> entry = readDesktopEntry(text, ranks);
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->localizedName, c.expected);
        EXPECT_EQ(entry->name, "plain");
    }
}

TEST(DesktopEntryKeys, ReadsTheDesktopEntryGroupOnlyWithTheLastLineOfEachKey) {
    const LocaleRanks ranks(languageNames("de", ""));
    const std::string_view text = "[Desktop Entry]\nName=One\nExec=a\nMimeType=text/plain;\n"
                                  "[Desktop Action x]\nName=Action\nExec=b\nName[de]=Aktion\n"
                                  "[Desktop Entry]\nName=Two\nHidden=true\nPath=/opt\nTryExec=t\n";
    const std::optional<DesktopEntry> entry = readDesktopEntry(text, ranks);
    ASSERT_TRUE(entry.has_value());
    EXPECT_TRUE(entry->startsWithDesktopEntry);
    EXPECT_FALSE(entry->isApplication);
    EXPECT_EQ(entry->name, "Two");
    EXPECT_EQ(entry->localizedName, std::nullopt);
    EXPECT_EQ(entry->exec, "a");
    EXPECT_EQ(entry->tryExec, "t");
    EXPECT_EQ(entry->workingDirectory, "/opt");
    EXPECT_TRUE(entry->hidden);
    const std::optional<DesktopEntryLines> lines = scanDesktopEntry(text, ranks, EntryKeys::Claims);
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(lines->mimeTypeLine(), "text/plain;");
    EXPECT_TRUE(lines->hidden());
    EXPECT_FALSE(readDesktopEntry("[Desktop Entry]\nName=x\njunk\n", ranks));
    EXPECT_FALSE(readDesktopEntry("[Other]\n[Desktop Entry]\n", ranks)->startsWithDesktopEntry);
}

} // namespace
} // namespace orvane::xdg
