#include "platform/xdg/environment.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace orvane::xdg {
namespace {

using Variables = std::map<std::string, std::string>;

Environment readFrom(const Variables& variables) {
    return readEnvironment([&variables](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    });
}

using Dirs = std::vector<std::string>;

TEST(Environment, ShowThatUnsetVariablesTakeTheirDefaults) {
    const Environment environment = readFrom({{"HOME", "/home/u"}});
    EXPECT_EQ(environment.dataDirs,
              (Dirs{"/home/u/.local/share", "/usr/local/share", "/usr/share"}));
    EXPECT_EQ(environment.configDirs, (Dirs{"/home/u/.config", "/etc/xdg"}));
    EXPECT_TRUE(environment.desktops.empty());
    EXPECT_EQ(environment.languages, Dirs{"C"});
    EXPECT_EQ(environment.searchPath, "/bin:/usr/bin:.");
}

TEST(Environment, ShowThatAnEmptyPathIsKeptEmpty) {
    EXPECT_EQ(readFrom({{"PATH", ""}}).searchPath, "");
}

TEST(Environment, ShowThatEmptyVariablesCountAsUnset) {
    const Environment environment =
        readFrom({{"HOME", "/home/u"}, {"XDG_DATA_HOME", ""}, {"XDG_DATA_DIRS", ""}});
    EXPECT_EQ(environment.dataDirs,
              (Dirs{"/home/u/.local/share", "/usr/local/share", "/usr/share"}));
}

TEST(Environment, ShowThatRelativeAndEmptyEntriesAreIgnored) {
    const Environment environment = readFrom({{"HOME", "/home/u"},
                                              {"XDG_DATA_HOME", "relative/share"},
                                              {"XDG_DATA_DIRS", "/opt/share::share:/usr/share"},
                                              {"XDG_CONFIG_HOME", "/cfg"},
                                              {"XDG_CONFIG_DIRS", "./etc:/etc/xdg"}});
    EXPECT_EQ(environment.dataDirs, (Dirs{"/opt/share", "/usr/share"}));
    EXPECT_EQ(environment.configDirs, (Dirs{"/cfg", "/etc/xdg"}));
}

TEST(Environment, ShowThatDesktopNamesAreLowercasedAndOddOnesSkipped) {
    const Environment environment =
        readFrom({{"XDG_CURRENT_DESKTOP", "ubuntu:GNOME::../etc:X-Cinnamon:a b"}});
    EXPECT_EQ(environment.desktops, (Dirs{"ubuntu", "gnome", "x-cinnamon"}));
}

struct LanguageCase {
    const char* name;
    Variables variables;
    Dirs languages;
};

class Languages : public testing::TestWithParam<LanguageCase> {};

TEST_P(Languages, FirstNonEmptyVariableDecides) {
    EXPECT_EQ(readFrom(GetParam().variables).languages, GetParam().languages);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Languages,
    testing::Values(LanguageCase{"LanguageIsAColonList",
                                 {{"LANGUAGE", "fr:de_DE"}, {"LANG", "es_ES.UTF-8"}},
                                 {"fr", "de_DE", "C"}},
                    LanguageCase{"AnEmptyLanguageFallsToLcAll",
                                 {{"LANGUAGE", ""}, {"LC_ALL", "pt_BR.UTF-8"}},
                                 {"pt_BR.UTF-8", "C"}},
                    LanguageCase{"LcMessagesComesBeforeLang",
                                 {{"LC_MESSAGES", "it_IT"}, {"LANG", "es_ES.UTF-8"}},
                                 {"it_IT", "C"}},
                    LanguageCase{"LangIsTheLastResort",
                                 {{"LANG", "de_DE.UTF-8@euro"}},
                                 {"de_DE.UTF-8@euro", "C"}},
                    LanguageCase{"TheCLocaleIsNotRepeated", {{"LANGUAGE", "C:fr"}}, {"C", "fr"}},
                    LanguageCase{"PosixComesBeforeTheCLocale",
                                 {{"LC_ALL", "POSIX"}, {"LANG", "de_DE"}},
                                 {"POSIX", "C"}}),
    [](const testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

} // namespace
} // namespace orvane::xdg
