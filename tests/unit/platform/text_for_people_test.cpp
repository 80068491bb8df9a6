#include "platform/text_for_people.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace orvane::platform {
namespace {

struct PeopleCase {
    const char* sentence;
    std::string_view text;
    const char* quoted;
};

const PeopleCase cases[] = {
    {"printable UTF-8 stays as it is", "caf\xc3\xa9 /x", "\"caf\xc3\xa9 /x\""},
    {"a quotation mark and a backslash are escaped", "a\"b\\c", "\"a\\\"b\\\\c\""},
    {"a byte that starts no character is written as itself in hex", "caf\xe9", "\"caf\\xe9\""},
    {"a control character is written byte by byte", "a\nb\x7f", "\"a\\x0ab\\x7f\""},
    {"a C1 control is written as its two bytes", "\xc2\x85", "\"\\xc2\\x85\""},
    {"a line separator cannot break the line", "a\xe2\x80\xa8z", "\"a\\xe2\\x80\\xa8z\""},
    {"a right-to-left override cannot turn the line round", "\xe2\x80\xaegnp.exe",
     "\"\\xe2\\x80\\xaegnp.exe\""},
    {"an isolate and a mark are escaped too", "\xe2\x81\xa6x\xd8\x9c",
     "\"\\xe2\\x81\\xa6x\\xd8\\x9c\""},
};

TEST(TextForPeople, QuotesEachCaseAsItSays) {
    for (const PeopleCase& row : cases) {
        EXPECT_EQ(quotedForPeople(row.text), row.quoted) << row.sentence;
    }
}

TEST(TextForPeople, KeepsQuotesOutsideAValue) {
    std::string out;
    appendForPeople(out, "said \"x\\y\"\xe2\x80\x8f", false);
    EXPECT_EQ(out, "said \"x\\y\"\\xe2\\x80\\x8f");
}

} // namespace
} // namespace orvane::platform
