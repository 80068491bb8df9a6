#include "tests/apple/bundle_fixture.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>
#include <string>

namespace orvane {
namespace {

// An application's name comes in the user's language, which the argument -AppleLanguages sets
// for one process. The probe is built like the tool, with its Info.plist embedded; without
// CFBundleAllowMixedLocalizations there, CFBundle would answer in English whatever the user's
// language. Only Apple's CFBundle behaves so: elsewhere the test is skipped.
TEST(LocalizedName, FollowsTheUsersLanguages) {
#ifndef ORVANE_NAME_PROBE
    GTEST_SKIP() << "the localization of another bundle's names is Apple's CFBundle's";
#else
    const test::BundleDirectory directory;
    const std::string bundle =
        directory.addBundle("Tool.app", "<key>CFBundleDevelopmentRegion</key><string>en</string>"
                                        "<key>CFBundleDisplayName</key><string>Tool</string>");
    directory.addLocalization(bundle, "en", "\"CFBundleDisplayName\" = \"Tool\";\n");
    directory.addLocalization(bundle, "fr", "\"CFBundleDisplayName\" = \"Outil \xC3\xA0 tout\";\n");
    directory.addLocalization(bundle, "de", "\"CFBundleDisplayName\" = \"Werkzeug\";\n");

    struct Case {
        const char* languages;
        const char* name;
    };
    for (const Case& c : {Case{"(fr)", "Outil \xC3\xA0 tout"}, Case{"(de, fr)", "Werkzeug"},
                          Case{"(it, de)", "Werkzeug"}, Case{"(en)", "Tool"}}) {
        const testing::RunResult result =
            testing::run(ORVANE_NAME_PROBE, {bundle, "-AppleLanguages", c.languages},
                         {{"HOME", directory.path()}});
        EXPECT_EQ(result.exitStatus, 0) << result;
        EXPECT_EQ(result.out, std::string(c.name) + "\n") << c.languages;
    }
#endif
}

} // namespace
} // namespace orvane
