#include "platform/xdg/desktop/kde_desktop_entry.h"

#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orvane::xdg {
namespace {

using Names = std::vector<std::string>;

// Keeps every claim, under a copy of its name that outlives it.
std::optional<std::string_view> every(std::string_view type) {
    static std::set<std::string, std::less<>> names;
    return *names.emplace(type).first;
}

struct ClaimCase {
    const char* sentence;
    KdeEntryKeys keys;
    KServiceGeneration generation;
    std::vector<std::pair<std::string, int>> claims;
};

std::vector<std::pair<std::string, int>> claimsOf(const ClaimCase& c) {
    std::vector<std::pair<std::string, int>> out;
    for (const ServiceTypeClaim& claim : serviceTypeClaims(c.keys, c.generation, every)) {
        out.emplace_back(claim.type, claim.preference);
    }
    return out;
}

TEST(KdeServiceTypeClaims, FollowTheRegistrysReading) {
    const ClaimCase cases[] = {
        {"an application names its types, then Application, at preference 1",
         {.mimeType = "text/plain;image/png;"},
         KServiceGeneration::Five,
         {{"text/plain", 1}, {"image/png", 1}, {"Application", 1}}},
        {"InitialPreference sets every type's preference",
         {.mimeType = "text/plain;", .initialPreference = "7"},
         KServiceGeneration::Five,
         {{"text/plain", 7}, {"Application", 7}}},
        {"an InitialPreference that is no integer counts as 1",
         {.mimeType = "text/plain;", .initialPreference = "high"},
         KServiceGeneration::Five,
         {{"text/plain", 1}, {"Application", 1}}},
        {"a number after a type is that type's preference, and no type of its own",
         {.mimeType = "text/plain;9;image/png;", .initialPreference = "3"},
         KServiceGeneration::Five,
         {{"text/plain", 9}, {"image/png", 3}, {"Application", 3}}},
        {"ServiceTypes and X-KDE-ServiceTypes come first, split at commas",
         {.mimeType = "text/plain;",
          .serviceTypes = "KParts/ReadOnlyPart,Browser/View",
          .kdeServiceTypes = "Application"},
         KServiceGeneration::Five,
         {{"KParts/ReadOnlyPart", 1}, {"Browser/View", 1}, {"Application", 1}, {"text/plain", 1}}},
        {"a service names Application only where it lists it",
         {.type = "Service", .mimeType = "text/plain;"},
         KServiceGeneration::Five,
         {{"text/plain", 1}}},
        {"elements are not trimmed, and an empty one names nothing",
         {.mimeType = "text/plain;; image/png ;"},
         KServiceGeneration::Five,
         {{"text/plain", 1}, {" image/png ", 1}, {"Application", 1}}},
        {"escapes are read before the list is split",
         {.mimeType = "text/plai\\x6e;a\\;b;"},
         KServiceGeneration::Five,
         {{"text/plain", 1}, {"a;b", 1}, {"Application", 1}}},
        {"Plasma 6 reads MimeType alone, every element at 1, numbers and all",
         {.mimeType = "text/plain;9;", .initialPreference = "5", .serviceTypes = "Application"},
         KServiceGeneration::Six,
         {{"text/plain", 1}, {"9", 1}}},
    };
    for (const ClaimCase& c : cases) {
        EXPECT_EQ(claimsOf(c), c.claims) << c.sentence;
    }
}

TEST(KdeServiceTypeClaims, KeepOnlyWhatTheCallerAsksFor) {
    const KdeEntryKeys keys{.mimeType = "text/plain;5;image/png;"};
    const std::vector<ServiceTypeClaim> claims =
        serviceTypeClaims(keys, KServiceGeneration::Five,
                          [](std::string_view type) -> std::optional<std::string_view> {
                              return type == "image/png"
                                         ? std::optional<std::string_view>("image/png")
                                         : std::nullopt;
                          });
    ASSERT_EQ(claims.size(), 1U);
    EXPECT_EQ(claims[0].type, "image/png");
}

TEST(KdeBoolean, IsTrueUnlessItSaysNo) {
    for (const char* yes : {"true", "True", "yes", "1", "foo", "", "on", " off x"}) {
        EXPECT_TRUE(kconfigBoolean(std::string(yes), false)) << '"' << yes << '"';
    }
    for (const char* no : {"false", "FALSE", "no", "off", "0", " no ", "Off"}) {
        EXPECT_FALSE(kconfigBoolean(std::string(no), true)) << '"' << no << '"';
    }
    EXPECT_TRUE(kconfigBoolean(std::nullopt, true));
    EXPECT_FALSE(kconfigBoolean(std::nullopt, false));
}

TEST(KdeInteger, ReadsAsQtConvertsText) {
    EXPECT_EQ(qtInteger("7"), 7);
    EXPECT_EQ(qtInteger(" -2 "), -2);
    EXPECT_EQ(qtInteger("+3"), 3);
    for (const char* none : {"", "x", "7a", "1.5", "+-1", "99999999999"}) {
        EXPECT_EQ(qtInteger(none), std::nullopt) << none;
    }
}

TEST(KdeType, TakesApplicationsAndServices) {
    EXPECT_TRUE(isServiceType({}));
    EXPECT_TRUE(isApplicationType({}));
    EXPECT_TRUE(isServiceType({.type = "Service"}));
    EXPECT_FALSE(isApplicationType({.type = "Service"}));
    EXPECT_FALSE(isServiceType({.type = "Link"}));
    EXPECT_FALSE(isServiceType({.type = "application"}));
}

struct ShowCase {
    const char* sentence;
    KdeEntryKeys keys;
    Names desktops;
    bool shown;
};

TEST(KdeShownIn, FollowsOnlyShowInThenNotShowIn) {
    const ShowCase cases[] = {
        {"an entry that names no desktop is shown everywhere", {}, {"GNOME"}, true},
        {"OnlyShowIn must name one of the session's desktops",
         {.onlyShowIn = "GNOME;"},
         {"KDE"},
         false},
        {"any of the session's desktops will do",
         {.onlyShowIn = "XFCE;KDE;"},
         {"ubuntu", "KDE"},
         true},
        {"names are compared case-sensitively", {.onlyShowIn = "kde;"}, {"KDE"}, false},
        {"OnlyShowIn decides alone where it is there",
         {.onlyShowIn = "KDE;", .notShowIn = "KDE;"},
         {"KDE"},
         true},
        {"NotShowIn hides it from a desktop it names", {.notShowIn = "KDE;"}, {"KDE"}, false},
        {"no desktop at all counts as KDE", {.onlyShowIn = "KDE;"}, {}, true},
        {"an empty OnlyShowIn names no desktop", {.onlyShowIn = ""}, {"KDE"}, false},
    };
    for (const ShowCase& c : cases) {
        EXPECT_EQ(shownInDesktops(c.keys, c.desktops), c.shown) << c.sentence;
    }
}

TEST(KdeAllowDefault, IsTrueUnlessTheFileSaysNo) {
    EXPECT_TRUE(allowsDefault({}));
    EXPECT_FALSE(allowsDefault({.allowDefault = "false"}));
    EXPECT_TRUE(allowsDefault({.allowDefault = "yes"}));
}

} // namespace
} // namespace orvane::xdg
