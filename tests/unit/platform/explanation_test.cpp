#include "platform/explanation.h"

#include <gtest/gtest.h>
#include <string>

namespace orvane::platform {
namespace {

// What the account holds after `line` is said, written as it would reach standard error.
std::string accountOf(std::string_view line) {
    std::string written;
    explanation::start([&written](std::string_view text) { written += text; });
    explanation::say(line);
    explanation::finish();
    return written;
}

TEST(Explanation, SaysNothingUnlessStarted) {
    EXPECT_FALSE(explanation::wanted());
    explanation::say("dropped");
    EXPECT_EQ(accountOf("kept"), "kept\n");
    EXPECT_FALSE(explanation::wanted());
}

TEST(Explanation, EscapesWhatIsNotPrintableText) {
    struct Case {
        const char* says;
        std::string line;
        std::string written;
    };
    const Case cases[] = {
        {"Text outside ASCII stays as it is.", "Visionneur d’images", "Visionneur d’images\n"},
        {"A control character is escaped.",
         "a\x01"
         "b\tc",
         "a\\x01b\\x09c\n"},
        {"A line feed cannot start another line.", "a\nb", "a\\x0ab\n"},
        {"A byte that starts no character is escaped alone.",
         "a\xff"
         "b",
         "a\\xffb\n"},
        {"A C1 control is escaped byte by byte.",
         "a\xc2\x85"
         "b",
         "a\\xc2\\x85b\n"},
        {"A backslash in a value is doubled, so that an escape cannot be forged.",
         explanation::quoted("a\\x01"), "\"a\\\\x01\"\n"},
        {"A quote in a value is escaped, so that the value cannot end its quotes.",
         explanation::quoted("a\" b"), "\"a\\\" b\"\n"},
        {"A value's control character is escaped inside its quotes.", explanation::quoted("a\nb"),
         "\"a\\x0ab\"\n"},
        {"A right-to-left override is escaped as its bytes.",
         "a\u202e"
         "b",
         "a\\xe2\\x80\\xaeb\n"},
        {"A left-to-right mark, an isolate and the Arabic letter mark are escaped too.",
         "\u200e\u2066\u061c", "\\xe2\\x80\\x8e\\xe2\\x81\\xa6\\xd8\\x9c\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(accountOf(c.line), c.written) << c.says;
    }
}

TEST(Explanation, TellsEachCapOnce) {
    std::string written;
    explanation::start([&written](std::string_view text) { written += text; });
    explanation::capReached("maxThings", "the rest is left out");
    explanation::capReached("maxThings", "the rest is left out");
    explanation::finish();
    EXPECT_EQ(written, "cap reached: maxThings: the rest is left out\n");
}

TEST(Explanation, WritesALongAccountInPiecesAndLosesNothing) {
    std::size_t pieces = 0;
    std::string written;
    explanation::start([&](std::string_view text) {
        ++pieces;
        written += text;
    });
    const std::string line(1000, 'x');
    for (int i = 0; i < 100; ++i) {
        explanation::say(line);
    }
    explanation::finish();
    EXPECT_EQ(written.size(), 100 * (line.size() + 1));
    EXPECT_GT(pieces, 1U);
}

} // namespace
} // namespace orvane::platform
