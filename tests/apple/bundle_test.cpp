#include "entry/application_entry.h"
#include "platform/bundle.h"
#include "platform/json.h"
#include "tests/apple/bundle_fixture.h"
#include "tests/support/value_member.h"

#include <cctype>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace orvane {
namespace {

using platform::Bundle;
using platform::FileUrl;
using platform::Value;

struct NameCase {
    const char* rule;
    const char* bundleName;
    const char* members;
    const char* expected;
};

// A row's own name, where gtest would print its bytes.
void PrintTo(const NameCase& row, std::ostream* out) {
    *out << row.rule;
}

class NameRule : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameRule, NamesTheApplicationFromItsBundle) {
    const test::BundleDirectory directory;
    const std::string path = directory.addBundle(GetParam().bundleName, GetParam().members);
    const ApplicationEntry entry = makeEntry(0, FileUrl::fromPath(path));
    ASSERT_NE(orvane::testing::memberOf(entry, "name"), nullptr);
    ASSERT_NE(orvane::testing::memberOf(entry, "name")->text(), nullptr);
    EXPECT_EQ(*orvane::testing::memberOf(entry, "name")->text(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Bundles, NameRule,
    ::testing::Values(
        NameCase{"the display name wins over the bundle name", "Tool.app",
                 "<key>CFBundleDisplayName</key><string>Shown</string>"
                 "<key>CFBundleName</key><string>Plain</string>",
                 "Shown"},
        NameCase{"a display name that is a number gives way to the bundle name", "Tool.app",
                 "<key>CFBundleDisplayName</key><integer>7</integer>"
                 "<key>CFBundleName</key><string>Plain</string>",
                 "Plain"},
        NameCase{"a display name that is a list gives way to the bundle name", "Tool.app",
                 "<key>CFBundleDisplayName</key><array><string>Shown</string></array>"
                 "<key>CFBundleName</key><string>Plain</string>",
                 "Plain"},
        NameCase{"an empty display name is a name and ends the search", "Tool.app",
                 "<key>CFBundleDisplayName</key><string></string>"
                 "<key>CFBundleName</key><string>Plain</string>",
                 ""},
        NameCase{"a name of spaces is kept untrimmed", "Tool.app",
                 "<key>CFBundleName</key><string>  </string>", "  "},
        NameCase{"text outside ASCII comes through as its UTF-8 bytes", "Tool.app",
                 "<key>CFBundleName</key><string>Caf\xC3\xA9 \xE2\x86\x92</string>",
                 "Caf\xC3\xA9 \xE2\x86\x92"},
        NameCase{"no name keys leave the file name without its last extension", "Tool.Beta.app",
                 "<key>CFBundleIdentifier</key><string>x.y</string>", "Tool.Beta"}),
    [](const ::testing::TestParamInfo<NameCase>& row) {
        std::string name;
        for (const char* c = row.param.rule; *c != '\0'; ++c) {
            name += std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '_';
        }
        return name;
    });

TEST(NameRuleWithoutInformation, ADirectoryWithoutInfoPlistIsNamedByItsFileName) {
    const test::BundleDirectory directory;
    const std::string path = directory.addDirectory("Bare.app");
    EXPECT_EQ(*orvane::testing::memberOf(makeEntry(0, FileUrl::fromPath(path)), "name")->text(),
              "Bare");
}

TEST(BundleAtUrl, NoBundleOpensWhereNothingExists) {
    const test::BundleDirectory directory;
    const FileUrl missing = FileUrl::fromPath(directory.path() + "/Missing.app");
    EXPECT_FALSE(Bundle::withUrl(missing));
    EXPECT_EQ(*orvane::testing::memberOf(makeEntry(0, missing), "name")->text(), "Missing");
}

// A binary Info.plist holds UTF-16 text, and with it what has no UTF-8 form. GNUstep reads an
// Info.plist as text only, so there only a Mac shows this; the conversion itself is tested on
// both in conversion_test.mm.
class BinaryInfoPlist : public ::testing::Test {
  protected:
    void SetUp() override {
#ifdef ORVANE_GNUSTEP_FOUNDATION
        GTEST_SKIP() << "GNUstep reads an Info.plist as text only";
#endif
    }
    const test::BundleDirectory directory;
};

TEST_F(BinaryInfoPlist, GivesTextOutsideAsciiAsUtf8) {
    const std::string path = directory.addBundleWithInfoPlist(
        "Tool.app", test::binaryPlist({{"CFBundleName", u"Caf\u00e9 \U0001F600"}}));
    EXPECT_EQ(*orvane::testing::memberOf(makeEntry(0, FileUrl::fromPath(path)), "name")->text(),
              "Caf\xC3\xA9 \xF0\x9F\x98\x80");
}

// The display name is text, so it is the name: the listing cannot be written, and says so,
// rather than show another name in its place.
TEST_F(BinaryInfoPlist, ADisplayNameWithAnUnpairedSurrogateIsTextTheListingCannotHold) {
    const std::string path = directory.addBundleWithInfoPlist(
        "Tool.app", test::binaryPlist({{"CFBundleDisplayName", {u'A', char16_t{0xD800}}},
                                       {"CFBundleName", u"Plain"}}));
    const ApplicationEntry entry = makeEntry(0, FileUrl::fromPath(path));
    EXPECT_EQ(*orvane::testing::memberOf(entry, "name")->text(), "A\xED\xA0\x80");
    const platform::Result<std::string> json = platform::writeJson(Value::List{entry});
    ASSERT_FALSE(json.ok());
    EXPECT_EQ(json.error().description, "text is not valid UTF-8");
}

TEST(InfoDictionaryValues, KeepTheirKinds) {
    const test::BundleDirectory directory;
    const std::string path = directory.addBundle(
        "Kinds.app",
        "<key>Text</key><string>words</string>"
        "<key>Yes</key><true/><key>No</key><false/>"
        "<key>One</key><integer>1</integer><key>Zero</key><integer>0</integer>"
        "<key>Real</key><real>2.5</real>"
        "<key>List</key><array><true/><integer>1</integer><string>a</string></array>"
        "<key>Dict</key><dict><key>Inner</key><false/></dict>"
        "<key>When</key><date>2020-01-01T00:00:00Z</date>"
        "<key>Bytes</key><data>AAE=</data>"
        "<key>Mixed</key><array><date>2020-01-01T00:00:00Z</date><real>3</real></array>");
    const std::optional<Bundle> bundle = Bundle::withUrl(FileUrl::fromPath(path));
    ASSERT_TRUE(bundle);

    EXPECT_EQ(bundle->objectForInfoDictionaryKey("Text"), Value("words"));
    // Booleans stay booleans and the integers 1 and 0 stay numbers: JSON writes them apart.
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("Yes"), Value(true));
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("No"), Value(false));
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("One"), Value(1.0));
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("Zero"), Value(0.0));
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("Real"), Value(2.5));
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("List"),
              Value(Value::List{Value(true), Value(1.0), Value("a")}));
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("Dict"),
              Value(Value::Dictionary{{"Inner", Value(false)}}));
    // Kinds without a counterpart are missing, and left out of a list.
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("When"), std::nullopt);
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("Bytes"), std::nullopt);
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("Mixed"), Value(Value::List{Value(3.0)}));
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("Absent"), std::nullopt);
}

TEST(InfoDictionaryValues, DeepNestingIsCutRatherThanWalked) {
    constexpr int written = 100;
    std::string nested;
    for (int i = 0; i < written; ++i) {
        nested += "<array>";
    }
    for (int i = 0; i < written; ++i) {
        nested += "</array>";
    }
    const test::BundleDirectory directory;
    const std::string path = directory.addBundle("Deep.app", "<key>Deep</key>" + nested);
    const std::optional<Bundle> bundle = Bundle::withUrl(FileUrl::fromPath(path));
    ASSERT_TRUE(bundle);

    const std::optional<Value> value = bundle->objectForInfoDictionaryKey("Deep");
    ASSERT_TRUE(value);
    int levels = 0;
    for (const Value* level = &*value; level != nullptr && level->list() != nullptr;
         level = level->list()->empty() ? nullptr : &level->list()->front()) {
        ++levels;
    }
    EXPECT_GT(levels, 1);
    EXPECT_LT(levels, written);
}

} // namespace
} // namespace orvane
