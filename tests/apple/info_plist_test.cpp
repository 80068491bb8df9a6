#include "platform/bundle.h"
#include "tests/apple/bundle_fixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>

namespace orvane {
namespace {

using platform::Bundle;
using platform::FileUrl;
using platform::Value;

// The Info.plist that the build embeds in the tool, read by the platform's own parser as a
// bundle's: it must parse, and hold what CFBundle looks for in the main bundle.
TEST(ToolInfoPlist, ParsesAndAllowsMixedLocalizations) {
    std::ifstream file(ORVANE_INFO_PLIST_FILE, std::ios::binary);
    ASSERT_TRUE(file) << ORVANE_INFO_PLIST_FILE;
    std::ostringstream contents;
    contents << file.rdbuf();

    const test::BundleDirectory directory;
    const std::string path = directory.addBundleWithInfoPlist("orvane.app", contents.str());
    const std::optional<Bundle> bundle = Bundle::withUrl(FileUrl::fromPath(path));
    ASSERT_TRUE(bundle);

    EXPECT_EQ(bundle->objectForInfoDictionaryKey("CFBundleAllowMixedLocalizations"), Value(true));
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("CFBundleName"), Value("orvane"));
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("CFBundleShortVersionString"),
              Value(ORVANE_VERSION));
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("CFBundleVersion"), Value(ORVANE_VERSION));
    const std::optional<Value> identifier =
        bundle->objectForInfoDictionaryKey("CFBundleIdentifier");
    ASSERT_TRUE(identifier);
    ASSERT_NE(identifier->text(), nullptr);
    EXPECT_NE(identifier->text()->find('.'), std::string::npos) << *identifier->text();
}

} // namespace
} // namespace orvane
