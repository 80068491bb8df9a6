#include "platform/json.h"
#include "tests/support/process.h"
#include "tests/support/temp_tree.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <regex>
#include <string>

namespace orvane::platform {
namespace {

struct NumberCase {
    const char* name;
    double number;
    const char* json;
};

// A row's own name, where gtest would print its bytes.
void PrintTo(const NumberCase& row, std::ostream* out) {
    *out << row.name;
}

class JsonNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(JsonNumber, IsTheShortestFormThatReadsBack) {
    const Result<std::string> written = writeJson(Value(GetParam().number));
    ASSERT_TRUE(written.ok()) << written.error().description;
    EXPECT_EQ(*written, GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonNumber,
    ::testing::Values(NumberCase{"Zero", 0.0, "0"}, NumberCase{"NegativeZero", -0.0, "-0"},
                      NumberCase{"AWholeNumber", 100, "100"},
                      NumberCase{"AFraction", 1234.5678, "1234.5678"},
                      NumberCase{"ATenthHasOneDigit", 0.1, "0.1"},
                      NumberCase{"ASmallFractionIsPlainWhileShorter", 0.000123, "0.000123"},
                      NumberCase{"ASmallerOneTakesAnExponent", 1e-7, "1e-07"},
                      NumberCase{"ALargeRoundNumberTakesAnExponent", 1e15, "1e+15"},
                      NumberCase{"AWholeNumberBeyondTheDigitsOfADoubleIsExact",
                                 123456789012345680000.0, "123456789012345683968"},
                      NumberCase{"TheFirstWholeNumberADoubleCannotHoldRounds", 9007199254740993.0,
                                 "9007199254740992"},
                      NumberCase{"ThePowerOfTwoBelowWhichDoublesCrowd", std::ldexp(1.0, -652),
                                 "5.351097043477547e-197"},
                      NumberCase{"TheSmallestDouble", 5e-324, "5e-324"},
                      NumberCase{"TheLargestDouble", std::numeric_limits<double>::max(),
                                 "1.7976931348623157e+308"}),
    [](const ::testing::TestParamInfo<NumberCase>& row) { return row.param.name; });

// Any finite double, written, is a JSON number that reads back as itself.
TEST(JsonNumberSweep, EveryDoubleReadsBackAsItself) {
    const std::regex grammar(R"(-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][-+]?[0-9]+)?)");
    std::mt19937_64 bits(20240601);
    for (int i = 0; i < 5000; ++i) {
        const std::uint64_t pattern = bits();
        double number = 0;
        std::memcpy(&number, &pattern, sizeof number);
        if (!std::isfinite(number)) {
            continue;
        }
        const Result<std::string> written = writeJson(Value(number));
        ASSERT_TRUE(written.ok()) << written.error().description;
        ASSERT_TRUE(std::regex_match(*written, grammar)) << *written;
        ASSERT_EQ(std::strtod(written->c_str(), nullptr), number) << *written;
    }
}

// A locale whose decimal point is a comma must not reach the JSON text. Where the system has
// no such locale, one is compiled into a temporary folder.
TEST(JsonNumberLocale, TheDecimalPointIsAFullStopInEveryLocale) {
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const char* const german = "de_DE.UTF-8";
    const testing::TempTree locales;
    if (std::setlocale(LC_NUMERIC, german) == nullptr) {
        if (const std::optional<std::string> localedef = testing::findSystemProgram("localedef")) {
            (void)testing::run(*localedef, {"-i", "de_DE", "-f", "UTF-8", locales.path(german)},
                               {{"PATH", "/usr/bin:/bin"}});
            ::setenv("LOCPATH", locales.root().c_str(), 1);
        }
    }
    if (std::setlocale(LC_NUMERIC, german) == nullptr) {
        ::unsetenv("LOCPATH");
        GTEST_SKIP() << "no German locale, and none could be compiled (Debian: locales)";
    }
    const Result<std::string> written = writeJson(Value::List{Value(2.5), Value(1e-7)});
    std::setlocale(LC_NUMERIC, previous.c_str());
    ::unsetenv("LOCPATH");
    ASSERT_TRUE(written.ok()) << written.error().description;
    EXPECT_EQ(*written, "[2.5,1e-07]");
}

} // namespace
} // namespace orvane::platform
