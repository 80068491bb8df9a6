#include "entry/application_entry.h"

#include <gtest/gtest.h>
#include <map>
#include <ostream>

namespace orvane {
namespace {

using platform::FileUrl;
using platform::Value;

// An information dictionary of fixed values.
struct FakeInfo {
    std::map<std::string, Value, std::less<>> values;

    [[nodiscard]] InfoLookup lookup() const {
        return [this](std::string_view key) -> std::optional<Value> {
            const auto found = values.find(key);
            if (found == values.end()) {
                return std::nullopt;
            }
            return found->second;
        };
    }
};

struct NameCase {
    const char* name;
    std::map<std::string, Value, std::less<>> info;
    const char* expected;
};

// A row's own name, where gtest would print its bytes.
void PrintTo(const NameCase& row, std::ostream* out) {
    *out << row.name;
}

class NameRule : public testing::TestWithParam<NameCase> {};

TEST_P(NameRule, ChoosesTheFirstTextInOrder) {
    const FakeInfo info{GetParam().info};
    const FileUrl location = FileUrl::fromPath("/Applications/Tool.Beta.app");
    EXPECT_EQ(applicationName(info.lookup(), location), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameRule,
    testing::Values(
        NameCase{"TheDisplayNameWinsOverTheName",
                 {{"CFBundleDisplayName", "Shown"}, {"CFBundleName", "Plain"}},
                 "Shown"},
        NameCase{"TheNameServesWhenTheDisplayNameIsMissing", {{"CFBundleName", "Plain"}}, "Plain"},
        NameCase{
            "ANumberIsNoName", {{"CFBundleDisplayName", 7}, {"CFBundleName", "Plain"}}, "Plain"},
        NameCase{"ABooleanIsNoName",
                 {{"CFBundleDisplayName", true}, {"CFBundleName", "Plain"}},
                 "Plain"},
        NameCase{"AListIsNoName",
                 {{"CFBundleDisplayName", Value::List{"a"}}, {"CFBundleName", "Plain"}},
                 "Plain"},
        NameCase{"AMapIsNoName",
                 {{"CFBundleDisplayName", Value::Dictionary{{"k", "v"}}},
                  {"CFBundleName", Value::List{}}},
                 "Tool.Beta"},
        NameCase{"NeitherKeyGivesTheFileNameWithoutItsLastExtension", {}, "Tool.Beta"},
        NameCase{"AnEmptyDisplayNameIsAName",
                 {{"CFBundleDisplayName", ""}, {"CFBundleName", "Plain"}},
                 ""},
        NameCase{"SpacesAreNotTrimmed", {{"CFBundleDisplayName", "  "}}, "  "}),
    [](const testing::TestParamInfo<NameCase>& row) { return row.param.name; });

TEST(NameRule, ShowThatWithoutABundleTheFileNameIsUsed) {
    EXPECT_EQ(applicationName({}, FileUrl::fromPath("/Applications/Sample Editor.app")),
              "Sample Editor");
}

TEST(MakeEntry, ShowThatOnlyTheFirstPositionIsTheDefault) {
    const FileUrl location = FileUrl::fromPath("/nonexistent/dir/Sample Editor.desktop/");
    for (std::size_t position : {0U, 1U, 2U, 17U}) {
        const ApplicationEntry entry = makeEntry(position, location);
        EXPECT_EQ(entry, Value(Value::Dictionary{
                             {"path", "/nonexistent/dir/Sample Editor.desktop"},
                             {"name", "Sample Editor"},
                             {"isDefault", position == 0},
                         }));
    }
}

} // namespace
} // namespace orvane
