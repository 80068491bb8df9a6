#include "platform/xdg/desktop/shell_words.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace orvane::xdg {
namespace {

using Words = std::vector<std::string>;

struct WordsCase {
    const char* says;
    std::string line;
    std::optional<Words> expected;
};

TEST(ShellWords, SplitsAsTheDesktopSplitsExecLines) {
    const std::vector<WordsCase> cases = {
        {"Blanks separate words.", "a  b\tc", Words{"a", "b", "c"}},
        {"Double quotes keep a blank in a word.", "\"a b\" c", Words{"a b", "c"}},
        {"A quoted part joins the text after it.", "'a b'c", Words{"a bc"}},
        {"Quoted parts join.", "a'b'\"c\"d", Words{"abcd"}},
        {"A backslash quotes a blank.", "a\\ b", Words{"a b"}},
        {"A backslash quotes a double quote inside double quotes.", "\"a\\\"b\"", Words{"a\"b"}},
        {"Two backslashes inside double quotes are one.", "\"a\\\\\"b", Words{"a\\b"}},
        {"Other backslashes inside double quotes stay.", "\"a\\xb\"", Words{"a\\xb"}},
        {"$ and ` may be escaped inside double quotes.", "\"a\\$b\\`c\"", Words{"a$b`c"}},
        {"Nothing is escaped inside single quotes.", "'a\\\\b'", Words{"a\\\\b"}},
        {"A backslash and line feed vanish.", "a\\\nb", Words{"ab"}},
        {"Inside double quotes they leave the line feed.", "\"a\\\nb\"", Words{"a\nb"}},
        {"A line feed separates words.", "a\nb", Words{"a", "b"}},
        {"A carriage return is part of a word.", "a\rb", Words{"a\rb"}},
        {"An empty quoted word is a word.", "\"\" x", Words{"", "x"}},
        {"A comment after a blank ends the words.", "a #x", Words{"a"}},
        {"A comment lasts to the end of its line.", "\n#x\nb", Words{"b"}},
        {"A '#' inside a word is text.", "a#x", Words{"a#x"}},
        {"A '#' after a tab is text.", "a\t#x", Words{"a", "#x"}},
        {"An escaped '#' is text.", "\\#x", Words{"#x"}},
        {"A '#' after an escaped blank still starts a comment.", "a\\ #x", Words{"a "}},
        {"A trailing backslash is unbalanced.", "a\\", std::nullopt},
        {"An open double quote is unbalanced.", "\"a", std::nullopt},
        {"An open single quote is unbalanced.", "'a", std::nullopt},
        {"A backslash after a closed quote is unbalanced.", "\"a\"\\", std::nullopt},
        {"A '#' that ends the line is left open.", "a #", std::nullopt},
        {"Only a comment is no word.", "#x", std::nullopt},
        {"An empty line is no word.", "", std::nullopt},
        {"Blanks are no word.", " \t ", std::nullopt},
        {"A backslash and line feed alone are no word.", "\\\n", std::nullopt},
        {"Blanks before the first word are no part of it.", " \t\nprog %U", Words{"prog", "%U"}},
        {"A line of one word is that word.", "prog", Words{"prog"}},
    };
    for (const WordsCase& c : cases) {
        SCOPED_TRACE(c.says);
        EXPECT_EQ(splitShellWords(c.line), c.expected);
        EXPECT_EQ(firstShellWord(c.line),
                  c.expected ? std::optional(c.expected->front()) : std::nullopt)
            << "the first word alone is the first of the words";
    }
}

TEST(FirstShellWord, IsTheFirstWordOnlyWhenTheWholeLineSplits) {
    EXPECT_EQ(firstShellWord("\"/opt/My App/run\" %U"), "/opt/My App/run");
    EXPECT_EQ(firstShellWord("env A=1 prog"), "env");
    EXPECT_EQ(firstShellWord("prog \"%f"), std::nullopt);
    EXPECT_EQ(firstShellWord(""), std::nullopt);
}

} // namespace
} // namespace orvane::xdg
