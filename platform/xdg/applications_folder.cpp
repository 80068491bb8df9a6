#include "platform/xdg/applications_folder.h"

#include "platform/explanation.h"
#include "platform/utf8.h"
#include "platform/xdg/files/folder_entries.h"
#include "platform/xdg/registry_limits.h"

#include <algorithm>
#include <cstdint>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace orvane::xdg {
namespace {

constexpr std::string_view desktopSuffix = ".desktop";

struct FolderId {
    dev_t device;
    ino_t inode;
    friend bool operator==(const FolderId&, const FolderId&) = default;
};

bool isFolder(const std::string& path, struct stat& info) {
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A folder itself, not a link to one.
bool isRealFolder(const std::string& path, struct stat& info) {
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A folder of a few hundred names at most, which a walk reads for them even where it need not
// look for folders in it: a folder's names spare a look-up of each ID it lacks, which costs
// more than the one read of a small folder. Past a few hundred, NameFilter holds none anyway.
constexpr off_t maxNamedFolderSize = off_t{16} * 1024;

// Whether a folder may hold folders: a link count of exactly 2 (its entry in its parent, and
// its own ".") proves that it holds none; file systems that count no subfolders report 1.
bool mayHoldFolders(const struct stat& info) {
    return info.st_nlink != 2;
}

// One folder on the way down: its path, its ID prefix, the folders above it, and what a stat
// of it already said (the walk asks the file system once per folder).
struct Pending {
    std::string path;
    std::string prefix;
    std::vector<FolderId> chain;
    std::optional<struct stat> info;
};

// What a walk is for: listing the desktop files below a folder, or only finding the folders
// whose times tell whether its cache is fresh.
enum class WalkFor { Files, Freshness };

// The walk every use shares: calls `onFile(prefix, name, path)` for each ".desktop" name, which
// says whether to go on, and `onFolder(info)` for each folder reached (the top one included).
// False where it stopped on the budget or `onFile`; the top folder that cannot be opened is an
// empty walk. `topNames`, where given, gets the names in the top folder once it has been
// opened. A walk for freshness looks for the real folders below (a link to a folder counts as
// the entry it is, whose making stamps the folder holding it): it opens only folders that may
// hold some, and the top one where it is small enough to keep its names for `topNames`; it
// looks at the names of folders only, as most entries are desktop files that it does not need
// to know by name, and its `onFile` is not called.
template <typename OnFolder, typename OnFile>
bool walk(const std::string& top, const struct stat* topInfo, WalkBudget& budget,
          std::optional<NameFilter>* topNames, WalkFor purpose, OnFolder&& onFolder,
          OnFile&& onFile) {
    const bool listFiles = purpose == WalkFor::Files;
    std::vector<Pending> pending{{top, "", {}, {}}};
    if (topInfo != nullptr) {
        pending.back().info = *topInfo;
    }
    while (!pending.empty()) {
        Pending folder = std::move(pending.back());
        pending.pop_back();
        if (!listFiles && folder.info && !mayHoldFolders(*folder.info) &&
            !(topNames != nullptr && folder.chain.empty() &&
              folder.info->st_size <= maxNamedFolderSize)) {
            onFolder(*folder.info);
            continue;
        }
        if (budget.folders == 0) {
            platform::explanation::capReached(ORVANE_LIMIT_NAME(maxWalkedFolders),
                                              "the folders past it are not read");
            return false;
        }
        --budget.folders;
        FolderEntries entries(folder.path);
        if (!entries.isOpen()) {
            continue;
        }
        if (!folder.info) {
            folder.info.emplace();
            if (::fstat(entries.descriptor(), &*folder.info) != 0) {
                continue;
            }
        }
        const struct stat& info = *folder.info;
        const FolderId id{info.st_dev, info.st_ino};
        if (std::find(folder.chain.begin(), folder.chain.end(), id) != folder.chain.end()) {
            continue;
        }
        onFolder(info);
        folder.chain.push_back(id);
        bool keepsNames = topNames != nullptr && folder.chain.size() == 1;
        if (keepsNames) {
            topNames->emplace();
        }
        const bool ended = entries.forEach([&](const FolderRecord& entry) {
            const bool maybeFolder = entry.type() == DT_DIR || entry.type() == DT_UNKNOWN ||
                                     (listFiles && entry.type() == DT_LNK);
            // "." and ".." are folders, so what is none needs no name here.
            if (!maybeFolder && !keepsNames && !listFiles) {
                if (budget.entries == 0) {
                    platform::explanation::capReached(ORVANE_LIMIT_NAME(maxWalkEntries),
                                                      "the entries past it are not looked at");
                    return false;
                }
                --budget.entries;
                return true;
            }
            const std::string_view name = entry.name();
            if (name == "." || name == "..") {
                return true;
            }
            if (budget.entries == 0) {
                platform::explanation::capReached(ORVANE_LIMIT_NAME(maxWalkEntries),
                                                  "the entries past it are not looked at");
                return false;
            }
            --budget.entries;
            if (keepsNames) {
                keepsNames = (*topNames)->add(name);
            }
            if (name.ends_with(desktopSuffix)) {
                if (listFiles && !onFile(folder.prefix, name, folder.path)) {
                    return false;
                }
                return true;
            }
            if (!maybeFolder || folder.chain.size() >= maxDirectoryDepth) {
                return true;
            }
            // A folder more than the walk may open cuts it short anyway: it ends here, before
            // a look at each of many more, which costs a read of the disk where it is cold.
            if (pending.size() >= budget.folders) {
                platform::explanation::capReached(ORVANE_LIMIT_NAME(maxWalkedFolders),
                                                  "the folders past it are not read");
                return false;
            }
            std::string path = joinPath(folder.path, name);
            struct stat child {};
            if (listFiles ? isFolder(path, child) : isRealFolder(path, child)) {
                pending.push_back({std::move(path), folder.prefix + std::string(name) + "-",
                                   folder.chain, child});
            }
            return true;
        });
        if (!ended) {
            return false;
        }
    }
    return true;
}

} // namespace

WalkBudget queryWalkBudget() {
    return WalkBudget{maxWalkEntries, maxDesktopBytesPerQuery, maxWalkedDesktopFiles,
                      maxWalkedFolders, maxWalkedIdBytes};
}

// The length, and the bytes at the start, the middle and just before a ".desktop" suffix:
// names in one folder mostly differ in some of those.
std::size_t NameFilter::slotOf(std::string_view name) {
    if (name.empty()) {
        return 0;
    }
    const auto byteAt = [name](std::size_t i) {
        return static_cast<std::size_t>(static_cast<unsigned char>(name[i]));
    };
    const std::size_t beforeSuffix =
        name.size() > desktopSuffix.size() ? name.size() - desktopSuffix.size() - 1 : 0;
    const std::size_t mixed = name.size() * 0x9E37U + byteAt(0) * 0x85EBU +
                              byteAt(name.size() / 2) * 0xC2B3U + byteAt(beforeSuffix) * 0x27D5U;
    return (mixed ^ (mixed >> 10U)) % slotCount;
}

std::optional<std::string> findDesktopFile(const std::string& folder, std::string_view id,
                                           const ExistsAt& exists, const NameFilter* known) {
    // Only the top folder's names may be known: there an entry that is not listed is not there.
    auto mayBeAtTop = [known](std::string_view name) {
        return known == nullptr || known->mayHold(name);
    };
    if (!id.ends_with(desktopSuffix) || id.find('/') != std::string_view::npos ||
        !platform::isValidUtf8(id)) {
        return std::nullopt;
    }
    struct Step {
        std::string path;
        std::string_view rest;
        std::vector<FolderId> chain;
    };
    std::vector<Step> steps{{folder, id, {}}};
    std::size_t lookups = 0;
    while (!steps.empty()) {
        Step step = std::move(steps.back());
        steps.pop_back();
        // Any entry of the name counts: the walk gives it the ID whatever it is.
        std::string file = joinPath(step.path, step.rest);
        if (++lookups > maxIdLookups) {
            return std::nullopt;
        }
        struct stat info {};
        const bool mayBeThere = !step.chain.empty() || mayBeAtTop(step.rest);
        if (mayBeThere && (exists ? exists(file) : ::lstat(file.c_str(), &info) == 0)) {
            return file;
        }
        if (step.chain.size() >= maxDirectoryDepth ||
            step.rest.find('-') == std::string_view::npos) {
            continue;
        }
        // Each '-' may stand for a '/' after a folder; pushed last to first so that the
        // leftmost is tried first.
        std::vector<Step> deeper;
        for (std::size_t dash = step.rest.find('-'); dash != std::string_view::npos;
             dash = step.rest.find('-', dash + 1)) {
            const std::string_view name = step.rest.substr(0, dash);
            if (name.empty() || name == "." || name == ".." || name.ends_with(desktopSuffix) ||
                step.rest.size() == dash + 1) {
                continue;
            }
            if (step.chain.empty() && !mayBeAtTop(name)) {
                continue;
            }
            if (++lookups > maxIdLookups) {
                return std::nullopt;
            }
            std::string path = joinPath(step.path, name);
            struct stat child {};
            if (!isFolder(path, child)) {
                continue;
            }
            if (step.chain.empty()) {
                // The folder itself is on the way down too, for a link back to it.
                struct stat top {};
                if (!isFolder(folder, top)) {
                    return std::nullopt;
                }
                step.chain.push_back(FolderId{top.st_dev, top.st_ino});
            }
            const FolderId childId{child.st_dev, child.st_ino};
            if (std::find(step.chain.begin(), step.chain.end(), childId) != step.chain.end()) {
                continue;
            }
            std::vector<FolderId> chain = step.chain;
            chain.push_back(childId);
            deeper.push_back({std::move(path), step.rest.substr(dash + 1), std::move(chain)});
        }
        steps.insert(steps.end(), std::make_move_iterator(deeper.rbegin()),
                     std::make_move_iterator(deeper.rend()));
    }
    return std::nullopt;
}

FolderTimes newestFolderTime(const std::string& folder, WalkBudget& budget,
                             const struct stat* folderInfo) {
    std::optional<struct timespec> newest;
    std::optional<NameFilter> names;
    const bool complete = walk(
        folder, folderInfo, budget, &names, WalkFor::Freshness,
        [&newest](const struct stat& info) {
            if (!newest || newerThan(info.st_mtim, *newest)) {
                newest = info.st_mtim;
            }
        },
        [](std::string_view, std::string_view, const std::string&) { return true; });
    if (!complete) {
        return {};
    }
    return {newest, names};
}

FolderListing desktopFilesBelow(const std::string& folder, WalkBudget& budget) {
    std::vector<FolderEntry> files;
    std::vector<std::string> notUtf8;
    bool opened = false;
    const bool ended = walk(
        folder, nullptr, budget, nullptr, WalkFor::Files,
        [&opened](const struct stat&) { opened = true; },
        [&files, &notUtf8, &budget](std::string_view prefix, std::string_view name,
                                    const std::string& in) {
            // No more are kept than may be read, nor more of their IDs than the walks may hold.
            if (files.size() >= budget.desktopFiles ||
                prefix.size() + name.size() > budget.idBytes) {
                platform::explanation::capReached(files.size() >= budget.desktopFiles
                                                      ? ORVANE_LIMIT_NAME(maxWalkedDesktopFiles)
                                                      : ORVANE_LIMIT_NAME(maxWalkedIdBytes),
                                                  "the desktop files past it are not listed");
                return false;
            }
            budget.idBytes -= prefix.size() + name.size();
            std::string id;
            id.reserve(prefix.size() + name.size());
            id.append(prefix).append(name);
            if (platform::isValidUtf8(id)) {
                files.push_back(
                    {std::move(id), prefix.empty() ? std::string() : joinPath(in, name)});
            } else {
                notUtf8.push_back(joinPath(in, name));
            }
            return true;
        });
    const bool complete = opened && ended;
    // Sorted by position, as moving two strings per step costs far more than comparing IDs,
    // and by the first bytes of each ID as one number before the whole: most IDs of a folder
    // differ in those.
    struct Key {
        std::uint64_t prefix;
        std::size_t index;
    };
    std::vector<Key> order;
    order.reserve(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::uint64_t prefix = 0;
        const std::string& id = files[i].id;
        for (std::size_t b = 0; b < sizeof prefix; ++b) {
            const auto byte = b < id.size() ? static_cast<unsigned char>(id[b]) : 0U;
            prefix = prefix << 8U | byte;
        }
        order.push_back({prefix, i});
    }
    std::sort(order.begin(), order.end(), [&files](const Key& a, const Key& b) {
        return a.prefix != b.prefix ? a.prefix < b.prefix : files[a.index].id < files[b.index].id;
    });
    // Put in that order in place, one cycle of the permutation at a time: a second list of a
    // large folder's entries would add half of what the walk keeps.
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start].index == start) {
            continue;
        }
        FolderEntry held = std::move(files[start]);
        std::size_t at = start;
        while (order[at].index != start) {
            const std::size_t from = order[at].index;
            files[at] = std::move(files[from]);
            order[at].index = at;
            at = from;
        }
        files[at] = std::move(held);
        order[at].index = at;
    }
    order = {};
    // An ID that two files stand for ("a-b.desktop" and "a/b.desktop") is the one the
    // lookup by ID finds, so that both ways of reading the folder agree.
    std::size_t kept = 0;
    bool settled = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (kept == 0 || files[kept - 1].id != files[i].id) {
            if (kept != i) {
                files[kept] = std::move(files[i]);
            }
            ++kept;
            settled = false;
        } else if (!settled) {
            settled = true;
            if (std::optional<std::string> path = findDesktopFile(folder, files[kept - 1].id)) {
                files[kept - 1].path = std::move(*path);
            }
        }
    }
    files.erase(files.begin() + static_cast<std::ptrdiff_t>(kept), files.end());
    return {std::move(files), complete, std::move(notUtf8)};
}

} // namespace orvane::xdg
