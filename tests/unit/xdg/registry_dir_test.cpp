/*
 * Checks what readRegistryDirs returns for a tree of files written by each test. A test fills the
 * tree, calls the fixture's read, and looks at the resulting folders by position, so the order of
 * the folders is itself under test. One test covers the lists in a config folder, the other the
 * choice between an applications folder's cache and its desktop files.
 */
#include "platform/xdg/registry_dir.h"
#include "tests/support/fixture_tools.h"
#include "tests/unit/xdg/registry_tree.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvane::xdg {
namespace {

using Ids = std::vector<std::string>;

// Copied to a plain vector, so that a comparison with Ids covers order and count as well as
// content.
Ids idsOf(const IdList& list) {
    return {list.ids().begin(), list.ids().end()};
}

class RegistryDirTest : public RegistryTreeTest {
  protected:
    // Each call loads the database and makes a store anew, so a second read in one test takes
    // nothing from the first one's store.
    [[nodiscard]] std::vector<RegistryDir> read(const std::vector<std::string>& types) const {
        return withRegistry([&](const MimeDatabase& database, DesktopFileStore& store) {
            return readRegistryDirs(environment, database, types, store);
        });
    }
};

// The config folders first, then each data folder's applications/; of each list only the
// types asked about, under their canonical names, each group apart.
TEST_F(RegistryDirTest, ShowThatTheListsGiveTheTypesAskedAboutInTheirGroups) {
    xdg.writeList(xdg.configHome, "mimeapps.list",
                  "[Default Applications]\napplication/x-pdf=viewer.desktop\n"
                  "[Added Associations]\napplication/pdf=a.desktop;b.desktop;\n"
                  "image/png=other.desktop;\n"
                  "[Removed Associations]\napplication/pdf=c.desktop;\n");

    const std::vector<RegistryDir> dirs = read({"application/pdf"});

    // Asserted, since the fixed positions used below need all five folders.
    ASSERT_EQ(dirs.size(), 5U);
    EXPECT_EQ(dirs[1].path, xdg.configDir);
    EXPECT_FALSE(dirs[1].holdsApplications);
    EXPECT_EQ(dirs[3].path, xdg.systemData + "/applications");
    const TypeAssociations& pdf = dirs[0].associations.at("application/pdf");
    EXPECT_EQ(idsOf(pdf.defaults), Ids{"viewer.desktop"}) << "an alias names its type";
    EXPECT_EQ(idsOf(pdf.additions), (Ids{"a.desktop", "b.desktop"}));
    EXPECT_EQ(idsOf(pdf.removals), Ids{"c.desktop"});
    EXPECT_FALSE(dirs[0].associations.contains("image/png"));
}

// A fresh cache stands for the desktop files; a folder newer than its cache is read from
// them, and what it read is kept by ID.
TEST_F(RegistryDirTest, ShowThatAFreshCacheStandsForTheFilesAndAStaleOneDoesNot) {
    // Added before indexing, so that the cache knows old.desktop.
    xdg.addApplication(xdg.systemData, "old.desktop", "Old", "text/plain;");
    xdg.indexApplications();
    const std::string applications = xdg.systemData + "/applications";
    {
        const std::vector<RegistryDir> dirs = read({"text/plain"});
        EXPECT_EQ(idsOf(dirs[3].associations.at("text/plain").additions), Ids{"old.desktop"});
        EXPECT_TRUE(dirs[3].walkedFiles.empty()) << "the cache stood for the files";
    }
    // Not indexed again: the cache still lacks new.desktop.
    xdg.addApplication(xdg.systemData, "new.desktop", "New", "text/plain;");
    // Set after the file is added, since adding it also changes the folder's time; the extra hour
    // keeps the result clear of coarse timestamps.
    std::filesystem::last_write_time(applications, std::filesystem::last_write_time(applications) +
                                                       std::chrono::hours(1));
    const std::vector<RegistryDir> dirs = read({"text/plain"});
    EXPECT_EQ(idsOf(dirs[3].associations.at("text/plain").additions),
              (Ids{"new.desktop", "old.desktop"}));
    EXPECT_TRUE(dirs[3].walkedFiles.contains("new.desktop"));
    ASSERT_TRUE(dirs[3].listing.has_value()) << "the folder was listed whole";
    EXPECT_EQ(dirs[3].listing->size(), 2U);
}

} // namespace
} // namespace orvane::xdg
