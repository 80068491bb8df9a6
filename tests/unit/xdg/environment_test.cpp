/*
 * Turns sets of variables into directory lists, desktop names, languages and a choice of rules,
 * and checks each result. A map stands in for the process environment, so no test depends on the
 * machine it runs on. Most tests pass their map through readFrom to readEnvironment and compare
 * whole vectors, so order and repeats count as much as content. The rules test hands chooseRules
 * its own lookup over a map, and the password-file test passes the file's text as a string.
 */
#include "platform/xdg/environment.h"
#include "platform/xdg/registry_limits.h"

#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>

namespace orvane::xdg {
namespace {

using Variables = std::map<std::string, std::string>;

// The lookup returns null for a variable missing from the map and a pointer to "" for one set to
// nothing, and the tests below need that difference. The pointers lead into the map's own strings,
// so they hold only as long as the map does: for a braced argument, until the end of the calling
// statement.
Environment readFrom(const Variables& variables, std::string_view aliases = {}) {
    return readEnvironment(
        [&variables](const char* name) -> const char* {
            const auto found = variables.find(name);
            return found == variables.end() ? nullptr : found->second.c_str();
        },
        aliases);
}

using Dirs = std::vector<std::string>;

TEST(Environment, ShowThatUnsetVariablesTakeTheirDefaults) {
    const Environment environment = readFrom({{"HOME", "/home/u"}});
    EXPECT_EQ(environment.dataDirs,
              (Dirs{"/home/u/.local/share", "/usr/local/share", "/usr/share"}));
    EXPECT_EQ(environment.configDirs, (Dirs{"/home/u/.config", "/etc/xdg"}));
    EXPECT_TRUE(environment.desktops.empty());
    // C stands twice because the value used when nothing is set is itself C, and the closing C is
    // added without looking for an earlier one. LANGUAGE=C:fr likewise gives C, fr, C.
    EXPECT_EQ(environment.languages, (Dirs{"C", "C"}));
    EXPECT_EQ(environment.searchPath, "/bin:/usr/bin:.");
}

// PATH differs from the XDG variables: unset gives the default /bin:/usr/bin:., while set to
// nothing it stays "".
TEST(Environment, ShowThatAnEmptyPathIsKeptEmpty) {
    EXPECT_EQ(readFrom({{"PATH", ""}}).searchPath, "");
}

TEST(Environment, ShowThatEmptyVariablesCountAsUnset) {
    const Environment environment =
        readFrom({{"HOME", "/home/u"}, {"XDG_DATA_HOME", ""}, {"XDG_DATA_DIRS", ""}});
    // An empty XDG_DATA_HOME gives the folder under HOME, not an empty first entry.
    EXPECT_EQ(environment.dataDirs,
              (Dirs{"/home/u/.local/share", "/usr/local/share", "/usr/share"}));
}

TEST(Environment, ShowThatRelativeAndEmptyEntriesAreIgnored) {
    const Environment environment = readFrom({{"HOME", "/home/u"},
                                              {"XDG_DATA_HOME", "relative/share"},
                                              {"XDG_DATA_DIRS", "/opt/share::share:/usr/share"},
                                              {"XDG_CONFIG_HOME", "/cfg"},
                                              {"XDG_CONFIG_DIRS", "./etc:/etc/xdg"}});
    // A relative XDG_DATA_HOME is dropped without the default taking its place, unlike an empty
    // one: the list starts at /opt/share, not at /home/u/.local/share. Of the four entries in
    // XDG_DATA_DIRS, the empty one and "share" go.
    EXPECT_EQ(environment.dataDirs, (Dirs{"/opt/share", "/usr/share"}));
    EXPECT_EQ(environment.configDirs, (Dirs{"/cfg", "/etc/xdg"}));
}

TEST(Environment, ShowThatDesktopNamesAreLowercasedAndOddOnesSkipped) {
    const Environment environment =
        readFrom({{"XDG_CURRENT_DESKTOP", "ubuntu:GNOME::../etc:X-Cinnamon:a b"}});
    // Of the six entries, the empty one, "../etc" with its dots and slash, and "a b" with its
    // space are dropped. A hyphen is allowed, and the order of the rest is kept.
    EXPECT_EQ(environment.desktops, (Dirs{"ubuntu", "gnome", "x-cinnamon"}));
}

TEST(Environment, ShowThatEachDirectoryAndDesktopCountsOnceWhereFirstNamed) {
    const Environment environment = readFrom({{"XDG_DATA_HOME", "/home/u/share"},
                                              {"XDG_DATA_DIRS", "/a:/b:/a:/home/u/share:/b/"},
                                              {"XDG_CONFIG_HOME", "/cfg"},
                                              {"XDG_CONFIG_DIRS", "/cfg:/etc/xdg:/etc/xdg"},
                                              {"XDG_CURRENT_DESKTOP", "GNOME:gnome:KDE:GNOME"}});
    // Directories are compared as text: the second /a and the repeated home folder go, but /b and
    // /b/ both stay.
    EXPECT_EQ(environment.dataDirs, (Dirs{"/home/u/share", "/a", "/b", "/b/"}));
    EXPECT_EQ(environment.configDirs, (Dirs{"/cfg", "/etc/xdg"}));
    // Repeats are found after lowercasing, so GNOME and gnome make one entry, at the place of the
    // first.
    EXPECT_EQ(environment.desktops, (Dirs{"gnome", "kde"}));
}

TEST(Environment, ShowThatTheHomeFoldersAreJoinedAsTheDesktopJoinsThem) {
    // The slash at the end of HOME must not be doubled in the joined paths.
    const Environment environment = readFrom({{"HOME", "/home/u/"}});
    EXPECT_EQ(environment.dataDirs.front(), "/home/u/.local/share");
    EXPECT_EQ(environment.configDirs.front(), "/home/u/.config");
}

struct LanguageCase {
    // Also the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    Variables variables;
    // The complete list expected, with the closing C.
    Dirs languages;
};

// A row's own name, where gtest would print its bytes.
void PrintTo(const LanguageCase& row, std::ostream* out) {
    *out << row.name;
}

class Languages : public testing::TestWithParam<LanguageCase> {};

TEST_P(Languages, FirstNonEmptyVariableDecides) {
    EXPECT_EQ(readFrom(GetParam().variables).languages, GetParam().languages);
}

// Each element is followed by its less exact forms. In pt_BR.UTF-8 the codeset goes first, then
// the territory: pt_BR.UTF-8, pt_BR, pt.UTF-8, pt. In sr_RS@latin the territory goes before the
// modifier, so sr@latin comes ahead of sr_RS. An empty element is kept as an empty language:
// "fr::de:" has four elements, two of them empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, Languages,
    testing::Values(LanguageCase{"LanguageIsAColonList",
                                 {{"LANGUAGE", "fr:de_DE"}, {"LANG", "es_ES.UTF-8"}},
                                 {"fr", "de_DE", "de", "C"}},
                    LanguageCase{"AnEmptyLanguageFallsToLcAll",
                                 {{"LANGUAGE", ""}, {"LC_ALL", "pt_BR.UTF-8"}},
                                 {"pt_BR.UTF-8", "pt_BR", "pt.UTF-8", "pt", "C"}},
                    LanguageCase{"LcMessagesComesBeforeLang",
                                 {{"LC_MESSAGES", "it_IT"}, {"LANG", "es_ES.UTF-8"}},
                                 {"it_IT", "it", "C"}},
                    LanguageCase{"LangIsTheLastResort",
                                 {{"LANG", "sr_RS@latin"}},
                                 {"sr_RS@latin", "sr@latin", "sr_RS", "sr", "C"}},
                    LanguageCase{"NothingSetIsTheCLocale", {}, {"C", "C"}},
                    LanguageCase{"CMayComeFirst", {{"LANGUAGE", "C:fr"}}, {"C", "fr", "C"}},
                    LanguageCase{"AnEmptyElementIsTheEmptyLanguage",
                                 {{"LANGUAGE", "fr::de:"}},
                                 {"fr", "", "de", "", "C"}},
                    LanguageCase{"PosixIsANameLikeAnyOther",
                                 {{"LC_ALL", "POSIX"}, {"LANG", "de_DE"}},
                                 {"POSIX", "C"}}),
    [](const testing::TestParamInfo<LanguageCase>& row) { return row.param.name; });

TEST(Environment, ShowThatLanguagesGoThroughTheLocaleAliases) {
    // The table mixes tabs and spaces as separators, and holds a comment, a name given twice, a
    // loop, a line without a value and a name that ends in a colon.
    const std::string aliases = "# comment\n"
                                "deutsch\tde_DE.ISO-8859-1\n"
                                "no_NO nb_NO.ISO-8859-1\n"
                                "loop1 loop2\nloop2 loop1\n"
                                "deutsch fr_FR\n"
                                "onecolumn\n"
                                "colon:\tit_IT\n";
    EXPECT_EQ(readFrom({{"LANG", "no_NO"}}, aliases).languages,
              (Dirs{"nb_NO.ISO-8859-1", "nb_NO", "nb.ISO-8859-1", "nb", "C"}));
    // The first line of a name counts.
    EXPECT_EQ(readFrom({{"LANGUAGE", "deutsch"}}, aliases).languages.back(), "C");
    // The first deutsch line gives de_DE.ISO-8859-1, de_DE, de.ISO-8859-1, de and C, so index 3 is
    // "de". Had the later fr_FR line won, the list would be fr_FR, fr, C and at(3) would throw.
    EXPECT_EQ(readFrom({{"LANGUAGE", "deutsch"}}, aliases).languages.at(3), "de");
    EXPECT_EQ(readFrom({{"LANGUAGE", "colon"}}, aliases).languages.front(), "it_IT");
    // A loop of aliases ends after a bounded number of steps.
    EXPECT_EQ(readFrom({{"LANGUAGE", "loop1"}}, aliases).languages.size(), 2U);
    // A line with one column gives no replacement, so the name is kept as it was.
    EXPECT_EQ(readFrom({{"LANGUAGE", "onecolumn"}}, aliases).languages.front(), "onecolumn");
}

TEST(Environment, ShowThatTheLanguageListIsCapped) {
    std::string many;
    // The count must stay above maxLanguages, or the cap is never reached.
    for (int i = 0; i < 6000; ++i) {
        many += "xx" + std::to_string(i) + "_YY:";
    }
    // The cap counts elements before they are expanded. Each one kept gives two names, such as
    // xx0_YY and xx0, and the closing C adds one more.
    EXPECT_EQ(readFrom({{"LANGUAGE", many}}).languages.size(), 2 * maxLanguages + 1);
}

// Where HOME is unset, a statically linked tool finds the user's home in /etc/passwd itself,
// as the C library's own file lookup does: the first line of the user's number.
TEST(HomeInPasswordFile, IsTheSixthFieldOfTheFirstLineOfTheUsersNumber) {
    const std::string_view passwd = "root:x:0:0:root:/root:/bin/bash\n"
                                    "# not a user\n"
                                    "short:x:1000\n"
                                    "big:x:99999999999999999999999:0::/big:/bin/sh\n"
                                    "ann:x:1000:1000:Ann,,,:/home/ann:/bin/bash\n"
                                    "again:x:1000:1000::/home/again:/bin/sh\n"
                                    "nologin:x:65534:65534:nobody:/nonexistent:/usr/sbin/nologin";
    EXPECT_EQ(homeInPasswordFile(passwd, 0), "/root");
    // The line "short" has the number 1000 too but ends before a sixth field, so it is passed
    // over. The number on the line "big" fits no integer type and must not stop the search either.
    // Of the two full lines for 1000, the first wins.
    EXPECT_EQ(homeInPasswordFile(passwd, 1000), "/home/ann");
    EXPECT_EQ(homeInPasswordFile(passwd, 65534), "/nonexistent") << "a last line without its end";
    EXPECT_EQ(homeInPasswordFile(passwd, 4242), std::nullopt);
    EXPECT_EQ(homeInPasswordFile("", 0), std::nullopt);
}

struct RulesCase {
    const char* sentence;
    Variables variables;
    // Empty where chooseRules is expected to give no choice at all.
    std::optional<AnswerRules> rules;
};

TEST(Environment, ShowThatTheSessionOrOrvaneRulesChoosesTheRules) {
    // A non-empty ORVANE_RULES decides before the session does, and a value it does not know gives
    // no choice instead of falling back to the session. Otherwise KDE must be one of the session's
    // names in exactly that case, and only then does KDE_SESSION_VERSION count.
    const RulesCase cases[] = {
        {"no session is GIO's", {}, AnswerRules::Gio},
        {"KDE among other names is Plasma 6's",
         {{"XDG_CURRENT_DESKTOP", "X:KDE"}},
         AnswerRules::Kde6},
        {"KDE_SESSION_VERSION=5 is Plasma 5's",
         {{"XDG_CURRENT_DESKTOP", "KDE"}, {"KDE_SESSION_VERSION", "5"}},
         AnswerRules::Kde5},
        {"KDE_SESSION_VERSION alone chooses nothing",
         {{"KDE_SESSION_VERSION", "5"}},
         AnswerRules::Gio},
        {"a lower-case kde is another desktop", {{"XDG_CURRENT_DESKTOP", "kde"}}, AnswerRules::Gio},
        {"ORVANE_RULES overrides the session",
         {{"XDG_CURRENT_DESKTOP", "KDE"}, {"ORVANE_RULES", "gio"}},
         AnswerRules::Gio},
        {"an empty ORVANE_RULES counts as unset",
         {{"XDG_CURRENT_DESKTOP", "KDE"}, {"ORVANE_RULES", ""}},
         AnswerRules::Kde6},
        {"any other ORVANE_RULES names no rules", {{"ORVANE_RULES", "KDE5"}}, std::nullopt},
    };
    for (const RulesCase& c : cases) {
        const auto getenv = [&c](const char* name) -> const char* {
            const auto found = c.variables.find(name);
            return found == c.variables.end() ? nullptr : found->second.c_str();
        };
        const std::optional<RulesChoice> chosen = chooseRules(getenv);
        // Only the rules of the choice are compared. A missing choice becomes an empty optional,
        // so the last row can be checked in the same way as the others.
        EXPECT_EQ(chosen ? std::optional(chosen->rules) : std::nullopt, c.rules) << c.sentence;
    }
}

TEST(Environment, ShowThatTheSessionsDesktopNamesKeepTheirCase) {
    const Environment environment = readFrom({{"XDG_CURRENT_DESKTOP", "KDE::X-Cinnamon:a b"}});
    // This list drops only the empty entry. It keeps "a b", which the lowercased list below leaves
    // out.
    EXPECT_EQ(environment.sessionDesktops, (Dirs{"KDE", "X-Cinnamon", "a b"}));
    EXPECT_EQ(environment.desktops, (Dirs{"kde", "x-cinnamon"}));
}

} // namespace
} // namespace orvane::xdg
