#include "platform/xdg/desktop/key_file_reader.h"
#include "platform/xdg/desktop/key_value.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace orvane::xdg {
namespace {

using namespace std::string_literals;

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

} // namespace
} // namespace orvane::xdg
