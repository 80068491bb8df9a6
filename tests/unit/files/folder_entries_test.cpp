#include "platform/xdg/files/folder_entries.h"
#include "tests/support/temp_tree.h"

#include <algorithm>
#include <dirent.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvane::xdg {
namespace {

using testing::TempTree;

// Every entry as "name type", sorted; "stopped" last where `each` stopped the reading.
std::vector<std::string> entriesOf(const std::string& path, std::size_t stopAfter = SIZE_MAX) {
    FolderEntries entries(path);
    EXPECT_TRUE(entries.isOpen()) << path;
    std::vector<std::string> seen;
    const bool ended = entries.forEach([&](const FolderRecord& entry) {
        seen.push_back(std::string(entry.name()) + " " + std::to_string(entry.type()));
        return seen.size() < stopAfter;
    });
    std::sort(seen.begin(), seen.end());
    if (!ended) {
        seen.emplace_back("stopped");
    }
    return seen;
}

// Three times as many entries as one read of the kernel's takes, with names of every length
// up to the longest a file system allows, so that records of all sizes meet a batch's end.
TEST(FolderEntries, GivesEveryEntryWithItsTypeAcrossManyBatches) {
    const TempTree tree;
    std::vector<std::string> expected = {". " + std::to_string(DT_DIR),
                                         ".. " + std::to_string(DT_DIR)};
    for (std::size_t i = 0; i < 3000; ++i) {
        std::string name = std::to_string(i) + std::string(i % 240, 'n') + ".desktop";
        tree.write("apps/" + name, "");
        expected.push_back(name + " " + std::to_string(DT_REG));
    }
    tree.mkdir("apps/sub");
    tree.symlink("sub", "apps/link");
    expected.push_back("sub " + std::to_string(DT_DIR));
    expected.push_back("link " + std::to_string(DT_LNK));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entriesOf(tree.path("apps")), expected);
}

TEST(FolderEntries, StopsWhereTheCallerSaysAndOpensNoFile) {
    const TempTree tree;
    for (const char* name : {"a", "b", "c"}) {
        tree.write(std::string("apps/") + name, "");
    }
    EXPECT_EQ(entriesOf(tree.path("apps"), 2).size(), 3U); // two entries, then "stopped"
    EXPECT_EQ(entriesOf(tree.path("apps"), 2).back(), "stopped");
    EXPECT_FALSE(FolderEntries(tree.path("apps/a")).isOpen());
    EXPECT_FALSE(FolderEntries(tree.path("missing")).isOpen());
    EXPECT_FALSE(FolderEntries(tree.mkfifo("fifo")).isOpen());
}

} // namespace
} // namespace orvane::xdg
