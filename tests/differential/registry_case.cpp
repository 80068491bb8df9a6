#include "tests/differential/registry_case.h"

#include <cctype>

namespace orvane::testing {

void PrintTo(const RegistryCase& c, std::ostream* out) {
    *out << c.sentence;
}

std::string testName(std::string_view sentence) {
    std::string name;
    bool upper = true;
    for (const char c : sentence) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return name;
}

std::string caseName(const ::testing::TestParamInfo<RegistryCase>& row) {
    return testName(row.param.sentence);
}

void DifferentialRegistry::SetUp() {
    if (!fixtureToolsInstalled()) {
        return;
    }
    xdg.compileMime();
    environment = xdg.environment();
}

std::string textFile(const XdgTree& xdg) {
    return xdg.tree.write("notes.txt", "some notes\n");
}

void twoEditors(const XdgTree& xdg) {
    xdg.addApplication(xdg.systemData, "a.desktop", "Editor A", "text/plain;");
    xdg.addApplication(xdg.systemData, "b.desktop", "Editor B", "text/plain;");
}

} // namespace orvane::testing
