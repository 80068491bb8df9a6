#include "platform/xdg/desktop/key_file_reader.h"
#include "platform/xdg/desktop/key_value.h"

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

} // namespace
} // namespace orvane::xdg
