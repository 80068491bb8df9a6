#include "platform/xdg/desktop/locale_variants.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvane::xdg {
namespace {

struct VariantCase {
    const char* says;
    const char* locale;
    std::vector<std::string> variants;
};

TEST(LocaleVariants, AreEveryCombinationOfThePartsModifierFirst) {
    const std::vector<VariantCase> cases = {
        {"A bare language is its own only variant.", "de", {"de"}},
        {"C stays C.", "C", {"C"}},
        {"An empty name is one empty variant.", "", {""}},
        {"A territory, then without it.", "fr_BE", {"fr_BE", "fr"}},
        {"A codeset, then without it.", "en.UTF-8", {"en.UTF-8", "en"}},
        {"A modifier weighs more than a territory.",
         "fr_BE@euro",
         {"fr_BE@euro", "fr@euro", "fr_BE", "fr"}},
        {"All three parts give eight variants, the codeset weighing least.",
         "de_DE.UTF-8@euro",
         {"de_DE.UTF-8@euro", "de_DE@euro", "de.UTF-8@euro", "de@euro", "de_DE.UTF-8", "de_DE",
          "de.UTF-8", "de"}},
        {"A modifier alone.", "sr@latin", {"sr@latin", "sr"}},
        {"A dot after the modifier starts the codeset, and the territory keeps the modifier.",
         "de_DE@euro.x",
         {"de_DE@euro.x", "de_DE@euro", "de.x", "de"}},
        {"The first '_' starts the territory wherever it is, even after a dot.",
         "en.UTF_8",
         {"en.UTF_8", "en.UTF"}},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(c.says);
        EXPECT_EQ(localeVariants(c.locale), c.variants);
    }
}

} // namespace
} // namespace orvane::xdg
