#include "platform/json.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace orvane::platform {
namespace {

struct JsonCase {
    const char* name;
    Value value;
    const char* json;
};

// A row's own name, where gtest would print its bytes.
void PrintTo(const JsonCase& row, std::ostream* out) {
    *out << row.name;
}

class JsonWriter : public testing::TestWithParam<JsonCase> {};

TEST_P(JsonWriter, WritesCompactJson) {
    const Result<std::string> written = writeJson(GetParam().value);
    ASSERT_TRUE(written.ok()) << written.error().description;
    EXPECT_EQ(*written, GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonWriter,
    testing::Values(
        JsonCase{"An empty list is two brackets", Value::List{}, "[]"},
        JsonCase{"Every slash is escaped", Value("/usr/share/a.desktop"),
                 R"("\/usr\/share\/a.desktop")"},
        JsonCase{"Quotes and backslashes are escaped", Value(R"(say "hi" \ there)"),
                 R"("say \"hi\" \\ there")"},
        JsonCase{"Control characters are escaped", Value(std::string("a\nb\tc\x01\x1f\x7f", 8)),
                 "\"a\\nb\\tc\\u0001\\u001f\x7f\""},
        JsonCase{"Text outside ASCII stays as UTF-8", Value("Éditeur 文本 😀"),
                 "\"Éditeur 文本 😀\""},
        JsonCase{"Booleans are literals", Value::List{Value(true), Value(false)}, "[true,false]"},
        JsonCase{"Whole numbers have no fraction", Value::List{Value(42), Value(-1.5)},
                 "[42,-1.5]"},
        JsonCase{"Dictionaries keep insertion order",
                 Value::Dictionary{{"path", "p"}, {"name", "n"}, {"isDefault", true}},
                 R"({"path":"p","name":"n","isDefault":true})"},
        JsonCase{"Nested values have no white space",
                 Value::List{Value::Dictionary{{"a", Value::List{Value(1), Value("x")}}}},
                 R"([{"a":[1,"x"]}])"}),
    [](const testing::TestParamInfo<JsonCase>& row) {
        std::string name;
        for (const char c : std::string(row.param.name)) {
            if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
                name += c;
            }
        }
        return name;
    });

TEST(JsonStringSize, IsTheSizeOfTheStringAsWritten) {
    std::vector<std::string> texts = {"", "\xC3\xA9t\xC3\xA9", "\xF0\x9F\x98\x80/x"};
    for (int byte = 0; byte < 0x80; ++byte) {
        texts.emplace_back(1, static_cast<char>(byte));
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        const Result<std::string> written = writeJson(Value(text));
        ASSERT_TRUE(written.ok());
        EXPECT_EQ(jsonStringSize(text), written->size());
    }
}

struct FailureCase {
    const char* name;
    Value value;
};

// A row's own name, where gtest would print its bytes.
void PrintTo(const FailureCase& row, std::ostream* out) {
    *out << row.name;
}

class JsonWriterFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(JsonWriterFailure, FailsWithADescription) {
    const Result<std::string> written = writeJson(GetParam().value);
    ASSERT_FALSE(written.ok());
    EXPECT_FALSE(written.error().description.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonWriterFailure,
    testing::Values(FailureCase{"LoneContinuationByte", Value(std::string("a\x80"))},
                    FailureCase{"TruncatedSequence", Value(std::string("\xC3"))},
                    FailureCase{"OverlongSlash", Value(std::string("\xC0\xAF"))},
                    FailureCase{"Surrogate", Value(std::string("\xED\xA0\x80"))},
                    FailureCase{"InvalidKey", Value::Dictionary{{std::string("\xFF"), true}}},
                    FailureCase{"InvalidTextDeepInAList",
                                Value::List{Value("ok"), Value::List{Value(std::string("\xFE"))}}},
                    FailureCase{"NotANumber", Value(std::nan(""))},
                    FailureCase{"Infinity", Value(std::numeric_limits<double>::infinity())}),
    [](const testing::TestParamInfo<FailureCase>& row) { return row.param.name; });

struct DetailCase {
    const char* name;
    Value value;
    const char* detail;
};

// A row's own name, where gtest would print its bytes.
void PrintTo(const DetailCase& row, std::ostream* out) {
    *out << row.name;
}

class JsonWriterFailureDetail : public testing::TestWithParam<DetailCase> {};

// The detail is what a person needs to find the value: jq's path to it, and its bytes.
TEST_P(JsonWriterFailureDetail, NamesTheValueAndWhereItStands) {
    const Result<std::string> written = writeJson(GetParam().value);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().detail, GetParam().detail);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonWriterFailureDetail,
    testing::Values(
        DetailCase{"A member of a listed object is named by its index and its key",
                   Value::List{Value::Dictionary{{"path", "/ok"}, {"name", "ok"}},
                               Value::Dictionary{{"path", std::string("/srv/caf\xe9/a.desktop")}}},
                   R"(in .[1].path: "/srv/caf\xe9/a.desktop")"},
        DetailCase{"A text alone stands at the top", Value(std::string("a\x80")),
                   R"(in .: "a\x80")"},
        DetailCase{"Quotes and backslashes are escaped, UTF-8 kept, controls written as bytes",
                   Value::Dictionary{{"name", std::string("\"\xc3\xa9\\\t\xed\xa0\x80")}},
                   R"(in .name: "\"é\\\x09\xed\xa0\x80")"},
        DetailCase{"A key that is no plain name stands in brackets",
                   Value::Dictionary{{"a key", Value::List{Value(std::string("\xfe"))}}},
                   R"(in .["a key"][0]: "\xfe")"},
        DetailCase{"A key that is not UTF-8 is quoted as the key",
                   Value::List{Value::Dictionary{{std::string("\xff"), true}}},
                   R"(in .[0]: the key "\xff")"},
        DetailCase{"A number is named by where it stands",
                   Value::List{Value(1), Value::Dictionary{{"size", Value(std::nan(""))}}},
                   "in .[1].size"}),
    [](const testing::TestParamInfo<DetailCase>& row) {
        std::string name;
        for (const char c : std::string(row.param.name)) {
            if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
                name += c;
            }
        }
        return name;
    });

} // namespace
} // namespace orvane::platform
