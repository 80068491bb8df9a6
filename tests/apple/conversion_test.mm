#include "platform/apple/text_conversion.h"
#include "platform/apple/value_conversion.h"
#include "platform/json.h"

#import <Foundation/Foundation.h>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace orvane::platform {
namespace {

// Appended one unit at a time: GNUstep makes no string of an unpaired surrogate from a buffer
// of characters, though a string can come to hold one (a substring of an emoji's pair, say).
NSString* stringOfUnits(const std::u16string& units) {
    NSMutableString* string = [NSMutableString string];
    for (const char16_t unit : units) {
        [string appendFormat:@"%C", static_cast<unichar>(unit)];
    }
    return string;
}

struct StringCase {
    const char* name;
    std::u16string units;
    std::string bytes;
};

// A row's own name, where gtest would print its bytes.
void PrintTo(const StringCase& row, std::ostream* out) {
    *out << row.name;
}

class StringToText : public testing::TestWithParam<StringCase> {};

// Every string is text, whatever it holds; the JSON writer, not the conversion, refuses what
// has no UTF-8 form.
TEST_P(StringToText, KeepsEveryCharacter) {
    @autoreleasepool {
        const std::optional<Value> value = apple::valueFromObject(stringOfUnits(GetParam().units));
        ASSERT_TRUE(value);
        ASSERT_NE(value->text(), nullptr);
        EXPECT_EQ(*value->text(), GetParam().bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Strings, StringToText,
    testing::Values(StringCase{"Empty", u"", ""},
                    StringCase{"OutsideAscii", u"Caf\u00e9 \U0001F600",
                               "Caf\xC3\xA9 \xF0\x9F\x98\x80"},
                    StringCase{"AnEmbeddedNul", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
                    StringCase{"AnUnpairedSurrogate",
                               {u'A', char16_t{0xD800}, u'B'},
                               "A\xED\xA0\x80"
                               "B"}),
    [](const testing::TestParamInfo<StringCase>& row) { return row.param.name; });

TEST(StringToText, AnUnpairedSurrogateReachesTheWriterAndFailsThere) {
    @autoreleasepool {
        const std::optional<Value> name =
            apple::valueFromObject(stringOfUnits({u'A', char16_t{0xDC00}}));
        ASSERT_TRUE(name);
        const Result<std::string> json = writeJson(Value::List{Value::Dictionary{{"name", *name}}});
        ASSERT_FALSE(json.ok());
        EXPECT_EQ(json.error().description, "text is not valid UTF-8");
    }
}

TEST(StringToText, AKeyWithAnUnpairedSurrogateIsKeptForTheWriterToRefuse) {
    @autoreleasepool {
        NSDictionary* dictionary =
            [NSDictionary dictionaryWithObject:@"value" forKey:stringOfUnits({char16_t{0xD800}})];
        const std::optional<Value> value = apple::valueFromObject(dictionary);
        ASSERT_TRUE(value);
        ASSERT_NE(value->dictionary(), nullptr);
        ASSERT_EQ(value->dictionary()->size(), 1U);
        EXPECT_EQ(value->dictionary()->front().key, "\xED\xA0\x80");
        EXPECT_FALSE(writeJson(*value).ok());
    }
}

struct UrlCase {
    const char* name;
    const char* url;
    const char* path;
};

// A row's own name, where gtest would print its bytes.
void PrintTo(const UrlCase& row, std::ostream* out) {
    *out << row.name;
}

class RegistryUrl : public testing::TestWithParam<UrlCase> {};

// No entry of the registry's answer is dropped: a URL without a path stands as its text.
TEST_P(RegistryUrl, GivesALocation) {
    @autoreleasepool {
        NSURL* url = [NSURL URLWithString:apple::stringFromUtf8(GetParam().url)];
        ASSERT_TRUE(url != nil);
        EXPECT_EQ(apple::fileUrlFromUrl(url).path(), GetParam().path);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Urls, RegistryUrl,
    testing::Values(
        UrlCase{"AFileUrl", "file:///Applications/Tool.app", "/Applications/Tool.app"},
        UrlCase{"AFileUrlOfAFolder", "file:///Applications/Tool.app/", "/Applications/Tool.app"},
        UrlCase{"PercentEscapesAreDecoded", "file:///Applications/Sample%20Editor.app/",
                "/Applications/Sample Editor.app"},
        UrlCase{"AnotherSchemeWithAPathKeepsItsText", "https://example.org/apps/Tool.app",
                "https://example.org/apps/Tool.app"},
        UrlCase{"AnotherSchemeWithoutAPath", "https://example.org", "https://example.org"},
        UrlCase{"AUrlThatIsNotHierarchical", "mailto:someone@example.org",
                "mailto:someone@example.org"}),
    [](const testing::TestParamInfo<UrlCase>& row) { return row.param.name; });

TEST(ArgumentUrl, KeepsTheArgumentAsWritten) {
    for (const char* argument : {"notes.txt/", "./a//b", "../x", "relative name.txt", ""}) {
        EXPECT_EQ(FileUrl::fromArgument(argument).path(), argument);
    }
}

// "notes.txt/" reaches fileURLWithPath: as written, so the URL keeps its slash and names no
// file. GNUstep's fileURLWithPath: drops the slash, so only a Mac shows this.
TEST(ArgumentUrl, ATrailingSlashStaysInTheUrl) {
#ifdef ORVANE_GNUSTEP_FOUNDATION
    GTEST_SKIP() << "GNUstep's fileURLWithPath: drops a trailing slash";
#endif
    @autoreleasepool {
        NSURL* url = apple::urlFromFileUrl(FileUrl::fromArgument("/tmp/notes.txt/"));
        ASSERT_TRUE(url != nil);
        EXPECT_EQ(apple::utf8FromString(url.absoluteString), "file:///tmp/notes.txt/");
    }
}

TEST(ArgumentUrl, AnEmptyPathMakesNoUrl) {
    @autoreleasepool {
        EXPECT_TRUE(apple::urlFromFileUrl(FileUrl::fromArgument("")) == nil);
        EXPECT_TRUE(apple::urlFromFileUrl(FileUrl::fromArgument("\xFF")) == nil);
        EXPECT_TRUE(apple::urlFromFileUrl(FileUrl::fromArgument("notes.txt")) != nil);
    }
}

} // namespace
} // namespace orvane::platform
