/*
 * Prints and names a registry case by its sentence, and supplies what the builders share: a small
 * text file, and two editors in one folder that claim text/plain alike.
 */
#include "tests/differential/registry_case.h"

#include "tests/support/fixture_tools.h"

namespace orvane::testing {

void PrintTo(const RegistryCase& c, std::ostream* out) {
    *out << c.sentence;
}

std::string caseName(const ::testing::TestParamInfo<RegistryCase>& row) {
    return testName(row.param.sentence);
}

std::string textFile(const XdgTree& xdg) {
    return xdg.tree.write("notes.txt", "some notes\n");
}

void twoEditors(const XdgTree& xdg) {
    xdg.addApplication(xdg.systemData, "a.desktop", "Editor A", "text/plain;");
    xdg.addApplication(xdg.systemData, "b.desktop", "Editor B", "text/plain;");
}

} // namespace orvane::testing
