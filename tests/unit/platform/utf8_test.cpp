#include "platform/utf8.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace orvane::platform {
namespace {

struct Utf16Case {
    const char* name;
    std::u16string units;
    std::string bytes;
    bool valid;
};

// A row's own name, where gtest would print its bytes.
void PrintTo(const Utf16Case& row, std::ostream* out) {
    *out << row.name;
}

class Utf16ToUtf8 : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16ToUtf8, KeepsEveryUnit) {
    const std::string bytes = utf8FromUtf16(GetParam().units);
    EXPECT_EQ(bytes, GetParam().bytes);
    EXPECT_EQ(isValidUtf8(bytes), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16ToUtf8,
    testing::Values(
        Utf16Case{"Empty", u"", "", true},
        Utf16Case{"EveryLengthOfSequence", u"a\u00e9\u20ac\U0001F600",
                  "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true},
        Utf16Case{"TheEdgesOfEachLength", u"\u007f\u0080\u07ff\u0800\uffff\U00010000\U0010FFFF",
                  "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
                  true},
        Utf16Case{"AnEmbeddedNulIsKept", std::u16string(u"a\0b", 3), std::string("a\0b", 3), true},
        Utf16Case{"ALoneHighSurrogate", std::u16string{u'A', char16_t{0xD800}, u'B'},
                  "A\xED\xA0\x80"
                  "B",
                  false},
        Utf16Case{"ALoneLowSurrogate", std::u16string{char16_t{0xDFFF}}, "\xED\xBF\xBF", false},
        Utf16Case{"AHighSurrogateAtTheEnd", std::u16string{u'x', char16_t{0xDBFF}}, "x\xED\xAF\xBF",
                  false},
        Utf16Case{"TwoHighSurrogatesThenALowOne",
                  std::u16string{char16_t{0xD83D}, char16_t{0xD83D}, char16_t{0xDE00}},
                  "\xED\xA0\xBD\xF0\x9F\x98\x80", false},
        Utf16Case{"ALowSurrogateBeforeAHighOne", std::u16string{char16_t{0xDE00}, char16_t{0xD83D}},
                  "\xED\xB8\x80\xED\xA0\xBD", false}),
    [](const testing::TestParamInfo<Utf16Case>& row) { return row.param.name; });

} // namespace
} // namespace orvane::platform
