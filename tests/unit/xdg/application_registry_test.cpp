#include "platform/xdg/application_registry.h"
#include "tests/support/fixture_tools.h"
#include "tests/unit/xdg/registry_tree.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvane::xdg {
namespace {

using Paths = std::vector<std::string>;

class ApplicationRegistryTest : public RegistryTreeTest {
  protected:
    [[nodiscard]] Paths applicationsFor(std::string_view type) const {
        return withRegistry([&](const MimeDatabase& database, DesktopFileStore& store) {
            return applicationsForType(type, environment, database, store);
        });
    }
};

TEST_F(ApplicationRegistryTest, ShowThatATypeComesWithItsParentsUnaliasedAndOnce) {
    const MimeDatabase database = MimeDatabase::load(environment.dataDirs);
    EXPECT_EQ(typeWithParents("text/x-csrc", database), (Paths{"text/x-csrc", "text/plain"}));
    EXPECT_EQ(typeWithParents("application/x-pdf", database), Paths{"application/pdf"});
    EXPECT_EQ(typeWithParents("text/plain", database), Paths{"text/plain"});
}

// The default first, then the rest in the order of the associations, type by type: what the
// user removed, what is hidden and what cannot run are left out, and an application of a
// parent type follows those of the type itself.
TEST_F(ApplicationRegistryTest, ShowThatTheDefaultComesFirstAndTheRestInOrder) {
    const std::string c =
        xdg.addApplication(xdg.systemData, "c-editor.desktop", "C", "text/x-csrc;");
    const std::string plain =
        xdg.addApplication(xdg.systemData, "plain.desktop", "Plain", "text/plain;");
    const std::string chosen =
        xdg.addApplication(xdg.systemData, "chosen.desktop", "Chosen", "text/plain;");
    xdg.addApplication(xdg.systemData, "removed.desktop", "Removed", "text/x-csrc;");
    xdg.addApplication(xdg.systemData, "hidden.desktop", "Hidden", "text/x-csrc;", "Hidden=true\n");
    xdg.writeDesktopFile(xdg.systemData, "broken.desktop",
                         testing::desktopEntry("Exec=no-such-program\nMimeType=text/x-csrc;\n"));
    xdg.writeList(xdg.configHome, "mimeapps.list",
                  "[Default Applications]\ntext/x-csrc=chosen.desktop\n"
                  "[Removed Associations]\ntext/x-csrc=removed.desktop\n");
    xdg.indexApplications();

    EXPECT_EQ(applicationsFor("text/x-csrc"), (Paths{chosen, c, plain}));
    EXPECT_EQ(applicationsFor("text/plain"), (Paths{chosen, plain}));
    EXPECT_EQ(applicationsFor("image/png"), Paths{});
}

// A user's copy of an application decides for its ID: the system's file of that ID is not
// listed, and a Hidden copy hides a later folder's application of its ID.
TEST_F(ApplicationRegistryTest, ShowThatAnEarlierFolderDecidesForAnId) {
    xdg.addApplication(xdg.systemData, "editor.desktop", "System", "text/plain;");
    const std::string mine =
        xdg.addApplication(xdg.dataHome, "editor.desktop", "Mine", "text/plain;");
    xdg.addApplication(xdg.vendorData, "other.desktop", "Other", "text/plain;");
    xdg.writeDesktopFile(xdg.dataHome, "other.desktop", testing::desktopEntry("Hidden=true\n"));
    xdg.indexApplications();

    EXPECT_EQ(applicationsFor("text/plain"), Paths{mine});
}

} // namespace
} // namespace orvane::xdg
