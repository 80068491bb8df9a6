#include "platform/xdg/desktop/desktop_entry.h"
#include "platform/xdg/desktop/key_file_reader.h"
#include "platform/xdg/desktop/key_value.h"
#include "platform/xdg/desktop/language_names.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace orvane::xdg {
namespace {

using namespace std::string_literals;

// What the reader gives for a text: "[group]" for each header, "name|locale|value" for each
// pair; nothing where the file fails.
std::optional<std::vector<std::string>> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    KeyFileReader reader(text);
    while (reader.next()) {
        lines.push_back(reader.openedGroup()
                            ? "[" + std::string(reader.group()) + "]"
                            : std::string(reader.keyName()) + "|" + std::string(reader.locale()) +
                                  "|" + std::string(reader.value()));
    }
    if (reader.failed()) {
        return std::nullopt;
    }
    return lines;
}

struct ParseCase {
    const char* says;
    std::string text;
    bool parses;
};

TEST(KeyFileReader, AcceptsWhatTheDesktopAcceptsAndRefusesTheRest) {
    const std::vector<ParseCase> cases = {
        {"An empty file has no groups and is no error.", "", true},
        {"Comments and blank lines may come before the first group.", "# c\n\n  # c\n[G]\n", true},
        {"A line of blanks is a comment, and so is one with a NUL first.", "[G]\n \t\f\r\n\0x\n"s,
         true},
        {"A vertical tab is not white space, so a line of one is malformed.", "[G]\n\v\n", false},
        {"A line that starts with ';' is not a comment.", "[G]\n;x\n", false},
        {"A pair before the first group makes the whole file fail.", "#c\nA=1\n[G]\n", false},
        {"A line that is neither header, pair nor comment fails the file.", "[G]\njunk\n", false},
        {"A pair with an empty key is malformed.", "[G]\n  =v\n", false},
        {"Blanks may follow a group header.", "[G] \t\nA=1\n", true},
        {"Anything else after a header is malformed.", "[G]x\n", false},
        {"Bytes that continue a UTF-8 sequence are stepped over after a header.",
         "[G] \x80\t\x80\n", true},
        {"A whole character after a header is malformed.", "[G]\xC3\xA9\n", false},
        {"A header may be indented.", "  [G]\n", true},
        {"A group name may not be empty.", "[]\n", false},
        {"A group name may not hold '['.", "[a[b]\n", false},
        {"A group name may not hold a control character.", "[a\tb]\n", false},
        {"A header ending in CR without a line feed after it is malformed.", "[G]\r", false},
        {"Two CRs before the line feed leave one, which is malformed after a header.", "[G]\r\r\n",
         false},
        {"A CRLF header is a header.", "[G]\r\nA=1\r\n", true},
        {"A key may not end in ']' without a '['.", "[G]\nA]=1\n", false},
        {"A locale may not hold a space.", "[G]\nA[d e]=1\n", false},
        {"A locale may not hold '+'.", "[G]\nA[de+x]=1\n", false},
        {"Nothing may follow the locale.", "[G]\nA[de]x=1\n", false},
        {"A key has one locale at most.", "[G]\nA[de][fr]=1\n", false},
        {"A space before the locale is malformed.", "[G]\nA [de]=1\n", false},
        {"A locale may hold letters beyond ASCII.", "[G]\nA[d\xC3\xA9]=1\n", true},
        {"A locale may not hold bytes that are not UTF-8.", "[G]\nA[d\xFF]=1\n", false},
        {"A locale may not hold symbols beyond ASCII.", "[G]\nA[d\xE2\x82\xAC]=1\n", false},
        {"A key name itself may hold bytes that are not UTF-8.", "[G]\nA\xFF=1\n", true},
        {"Encoding=UTF-8 in the first group is fine, in any case.", "[G]\nEncoding=utf-8\n", true},
        {"Another Encoding in the first group fails the file.", "[G]\nEncoding=Latin1\n", false},
        {"Even a blank after UTF-8 is another encoding.", "[G]\nEncoding=UTF-8 \n", false},
        {"A NUL after UTF-8 is another encoding.", "[G]\nEncoding=UTF-8\0\n"s, false},
        {"Encoding counts in the first group only.", "[G]\n[H]\nEncoding=Latin1\n", true},
        {"The first group counts again when it is reopened.", "[G]\n[H]\n[G]\nEncoding=x\n", false},
        {"A localized Encoding is just another key.", "[G]\nEncoding[de]=Latin1\n", true},
        {"A key cut by a NUL before '=' is malformed.", "[G]\nA\0=1\n"s, false},
        {"A NUL after a header is ignored.", "[G]\0junk\n"s, true},
        {"A ']' after a NUL ends the group name there.", "[G]\0x]\n"s, false},
        {"A line longer than any real one is passed over, not the file's end.",
         "[G]\nA=" + std::string(70000, 'x') + "\n", true},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.says);
        EXPECT_EQ(linesOf(c.text).has_value(), c.parses);
    }
}

TEST(KeyFileReader, ShowThatALineOverTheCapIsDroppedAlone) {
    const std::string text = "[G]\nA=1\nB=" + std::string(maxKeyFileLineLength, 'x') + "\nC=3\n";
    EXPECT_EQ(linesOf(text), (std::vector<std::string>{"[G]", "A||1", "C||3"}));
}

TEST(KeyFileReader, ShowThatAFailureLateInTheFileFailsItWhole) {
    EXPECT_EQ(linesOf("[G]\nA=1\n" + std::string(1000, '#') + "\njunk\n"), std::nullopt);
}

TEST(KeyFileReader, SplitsKeysIntoNameAndLocale) {
    EXPECT_EQ(linesOf("[G]\nName[de_DE.UTF-8@euro]=a\nName[]=b\nName\t = c\n"),
              (std::vector<std::string>{"[G]", "Name|de_DE.UTF-8@euro|a", "Name[]||b", "Name||c"}));
}

TEST(KeyFileReader, ShowThatAReopenedFirstGroupIsStillTheFirst) {
    KeyFileReader reader("[A]\n[B]\n[A]\nx=1\n");
    std::vector<bool> first;
    while (reader.next()) {
        first.push_back(reader.inFirstGroup());
    }
    EXPECT_EQ(first, (std::vector<bool>{true, false, true, true}));
}

struct ValueCase {
    const char* says;
    std::string line;
    std::optional<std::string> expected;
};

// The value of the last line of key A, decoded as a string.
std::optional<std::string> stringOf(const std::string& line) {
    std::optional<std::string_view> raw;
    const std::string text = "[G]\n" + line;
    KeyFileReader reader(text);
    while (reader.next()) {
        if (!reader.openedGroup() && reader.writtenKey() == "A") {
            raw = reader.value();
        }
    }
    EXPECT_FALSE(reader.failed()) << line;
    return raw ? decodeString(*raw) : std::nullopt;
}

TEST(KeyFileString, TrimsAndUnescapesAsTheDesktopReads) {
    const std::vector<ValueCase> cases = {
        {"Blanks around '=' go, blanks at the end stay.", "A \t=  \t v  \n", "v  "},
        {"A vertical tab is kept at the start of a value.", "A=\v1\n", "\v1"},
        {"Later '=' belong to the value.", "A==b=c\n", "=b=c"},
        {"An empty value is an empty string.", "A=\n", ""},
        {"The five escapes are undone.", "A=a\\sb\\nc\\td\\re\\\\f\n", "a b\nc\td\re\\f"},
        {"\\s keeps a leading blank.", "A=\\sx  \n", " x  "},
        {"An unknown escape makes the value unreadable.", "A=a\\xb\n", std::nullopt},
        {"An escaped semicolon is unknown outside lists.", "A=\\;x\n", std::nullopt},
        {"A lone backslash at the end makes it unreadable.", "A=ab\\\n", std::nullopt},
        {"A value is cut at a NUL.", "A=ab\0cd\n"s, "ab"},
        {"A CR at the end of the file stays in the value.", "A=1\r", "1\r"},
        {"A CRLF line loses its CR.", "A=1\r\n", "1"},
        {"A value that is not UTF-8 is not text.",
         "A=a\xFF"
         "b\n",
         std::nullopt},
        {"Of a repeated key the last line counts.", "A=1\nA=2\n", "2"},
        {"A localized key is not the plain one.", "A[de]=1\n", std::nullopt},
        {"Empty brackets make a key of their own.", "A[]=1\n", std::nullopt},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.says);
        EXPECT_EQ(stringOf(c.line), c.expected);
    }
}

struct ListCase {
    const char* says;
    std::string value;
    std::optional<std::vector<std::string>> expected;
};

TEST(KeyFileStringList, SplitsOnUnescapedSemicolons) {
    using List = std::vector<std::string>;
    const std::vector<ListCase> cases = {
        {"Elements are split on ';'.", "a;b;c", List{"a", "b", "c"}},
        {"A trailing separator adds no element.", "a;b;", List{"a", "b"}},
        {"A lone separator is one empty element.", ";", List{""}},
        {"An empty value is an empty list.", "", List{}},
        {"Empty elements between separators are kept.", "a;;b;;", List{"a", "", "b", ""}},
        {"\\; is a semicolon inside an element, \\\\ a backslash.", "a\\;b;c\\\\;d",
         List{"a;b", "c\\", "d"}},
        {"The other escapes are undone in elements.", "a\\sb;\\tc", List{"a b", "\tc"}},
        {"Blanks around elements are kept.", "a ; b ", List{"a ", " b "}},
        {"An unknown escape makes the list unreadable.", "a\\x;b", std::nullopt},
        {"A trailing backslash makes the list unreadable.", "a;b\\", std::nullopt},
        {"A value that is not UTF-8 is no list.", "a\xFF;b", std::nullopt},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.says);
        EXPECT_EQ(decodeStringList(c.value), c.expected);
        // The same elements without a list made, where the value needs no decoding.
        List elements;
        const bool isList = forEachListElement(
            c.value, [&elements](std::string_view element) { elements.emplace_back(element); });
        EXPECT_EQ(isList ? std::optional(elements) : std::nullopt, c.expected);
    }
}

struct BooleanCase {
    const char* says;
    std::string value;
    std::optional<bool> expected;
};

TEST(KeyFileBoolean, AcceptsTheFourLiteralsOnly) {
    const std::vector<BooleanCase> cases = {
        {"true is true.", "true", true},
        {"false is false.", "false", false},
        {"1 is true.", "1", true},
        {"0 is false.", "0", false},
        {"Trailing blanks are allowed.", "true \t", true},
        {"Trailing blanks are allowed after 0 too.", "0 ", false},
        {"Case matters.", "True", std::nullopt},
        {"yes is not a boolean.", "yes", std::nullopt},
        {"A prefix of true is not true.", "tru", std::nullopt},
        {"More than true is not true.", "truex", std::nullopt},
        {"10 is not a boolean.", "10", std::nullopt},
        {"An empty value is not a boolean.", "", std::nullopt},
        {"Escapes are not undone for booleans.", "1\\s", std::nullopt},
    };
    for (const BooleanCase& c : cases) {
        SCOPED_TRACE(c.says);
        EXPECT_EQ(decodeBoolean(c.value), c.expected);
    }
}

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
