#pragma once

#include "platform/xdg/lexical_path.h"
#include "platform/xdg/registry_limits.h"

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace orvane::xdg {

// How much more the walks of one query may look at.
struct WalkBudget {
    std::size_t entries;
    std::size_t desktopBytes;
    std::size_t desktopFiles = maxWalkedDesktopFiles;
    std::size_t folders = maxWalkedFolders;
    std::size_t idBytes = maxWalkedIdBytes;
};
WalkBudget queryWalkBudget();

// A filter of the names a walk found in a folder, as bits of a small table: a name whose bit is
// clear is not there. A few bytes of each name choose its bit, so keeping a name costs no
// allocation. Past a few hundred names most bits would be set, so a larger folder may hold
// any name, and its names are not looked at.
class NameFilter {
  public:
    // False once the folder holds too many names for any to be worth keeping.
    [[nodiscard]] bool add(std::string_view name) {
        if (++count_ > maxNames) {
            return false;
        }
        bits_.set(slotOf(name));
        return true;
    }
    [[nodiscard]] bool mayHold(std::string_view name) const {
        return count_ > maxNames || bits_.test(slotOf(name));
    }

  private:
    static constexpr std::size_t slotCount = 1024;
    static constexpr std::size_t maxNames = 256;
    static std::size_t slotOf(std::string_view name);
    std::bitset<slotCount> bits_;
    std::size_t count_ = 0;
};

// The file of the ID: the first entry, flattest first, that the walk would give that ID.
// Nothing where there is none, or for an ID that no walk gives (one with a '/', one that does
// not end in ".desktop", or one that is not UTF-8).
// `exists` tells whether anything stands at a path (by default, lstat does); where the names
// of the folder itself are `known`, a name not among them is not looked for.
using ExistsAt = std::function<bool(const std::string& path)>;
std::optional<std::string> findDesktopFile(const std::string& folder, std::string_view id,
                                           const ExistsAt& exists = {},
                                           const NameFilter* known = nullptr);

// The newest modification time of the folder and every real folder below it (links to
// folders are not followed), for telling whether its mimeinfo.cache is up to date, and the
// names in the folder itself where the walk read it (a small folder is read for them). Both
// are nothing where a folder cannot be read or the walk ran out of its budget before it
// ended. Only folders whose link count says they may hold folders are read. `folderInfo` is
// what a stat of the folder said, where the caller has one.
struct FolderTimes {
    std::optional<struct timespec> newest;
    std::optional<NameFilter> names;
};
FolderTimes newestFolderTime(const std::string& folder, WalkBudget& budget,
                             const struct stat* folderInfo = nullptr);

// A desktop file of a folder's walk. Its path is kept only where it is not the folder's own
// name for the ID (a file in a subfolder, or the one chosen of several files of an ID): a
// folder of many applications holds most of them directly, and their paths would double
// what a listing of it costs.
struct FolderEntry {
    std::string id;
    std::string path;
    [[nodiscard]] std::string pathIn(std::string_view folder) const {
        return path.empty() ? joinPath(folder, id) : path;
    }
};

// An applications folder as GIO's desktop_file_dir_unindexed_read_dir sees it: its walk gives
// every name that ends in ".desktop" below it a desktop-file ID (the path below the folder
// with '/' turned into '-'), and goes into every other entry that is a folder, links included.
// A folder already on the way down (a link to a folder above) is not entered again, and the
// walk goes at most maxDirectoryDepth deep.
//
// Every desktop file below the folder that the walk reaches within the budget, at most as many
// as the budget may read, by ID in byte order; of an ID that stands for several files, the one
// findDesktopFile gives. IDs that are not UTF-8 are left out: they could not be written in a
// listing. `complete` tells whether the folder was opened and walked to its end.
struct FolderListing {
    std::vector<FolderEntry> files;
    bool complete = false;
    // The paths of the desktop files whose IDs are not UTF-8, for the account of a query.
    std::vector<std::string> notUtf8;
};
FolderListing desktopFilesBelow(const std::string& folder, WalkBudget& budget);

// The entry of ID `id` in `files`, a listing by ID in byte order as desktopFilesBelow gives it;
// none where the ID is not there. Inline: every look-up in a folder read without its cache,
// an empty one included, asks it.
inline const FolderEntry* entryOfId(const std::vector<FolderEntry>& files, std::string_view id) {
    const auto at = std::lower_bound(
        files.begin(), files.end(), id,
        [](const FolderEntry& entry, std::string_view wanted) { return entry.id < wanted; });
    return at == files.end() || at->id != id ? nullptr : &*at;
}

} // namespace orvane::xdg
