#include "platform/xdg/desktop/claimed_types.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvane::xdg {
namespace {

std::vector<std::string> claimed(std::string_view line) {
    std::vector<std::string> types;
    const bool isList = forEachClaimedType(
        line, [](std::string_view) { return true; },
        [&](std::string_view type) { types.emplace_back(type); });
    if (!isList) {
        types.emplace_back("(no list)");
    }
    return types;
}

TEST(ClaimedTypes, AreTheElementsWithTheirTrailingBlanksCutThatNameTypes) {
    const struct {
        const char* line;
        std::vector<std::string> types;
    } rows[] = {
        {"text/plain;image/png;", {"text/plain", "image/png"}},
        {"text/plain ;image/png\t", {"text/plain", "image/png"}},
        {"text/plain\\s\\t\\n;", {"text/plain"}},
        {" text/plain;\timage/png;", {}},
        {";;text/plain;; ;", {"text/plain"}},
        {"Text/Plain;text/PLAIN;", {"text/PLAIN"}},
        {"x-custom/a;X-other/b;example/c;", {"x-custom/a", "X-other/b"}},
        {"text;text/;/plain;text/plain/x;text/pla in;text/a=b;text/*;", {"text/*"}},
        {"text/plain\\;x;", {}},
        {"text\\/plain;", {"(no list)"}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(claimed(row.line), row.types) << row.line;
    }
}

} // namespace
} // namespace orvane::xdg
