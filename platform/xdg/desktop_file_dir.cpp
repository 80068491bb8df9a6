#include "platform/xdg/desktop_file_dir.h"

#include "platform/utf8.h"
#include "platform/xdg/desktop/desktop_entry.h"
#include "platform/xdg/desktop/key_file.h"
#include "platform/xdg/desktop/mimeapps_list.h"
#include "platform/xdg/read_file.h"

#include <algorithm>
#include <dirent.h>
#include <set>
#include <sys/stat.h>
#include <unordered_set>
#include <utility>

namespace orvane::xdg {
namespace {

// Real application trees are one or two levels deep; the cap stops a symlink loop.
constexpr std::size_t maxDirectoryDepth = 8;
// Far above any real system, so that a huge or looping tree cannot take unbounded time.
constexpr std::size_t maxDesktopFiles = 100000;
// mimeapps.list is a few kilobytes, mimeinfo.cache a few hundred.
constexpr std::size_t maxListSize = 4U << 20U;

using TypeSet = std::unordered_set<std::string>;

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

bool contains(const IdList& list, const std::string& item) {
    return list && contains(*list, item);
}

// Gives `list` the items when it has none yet; otherwise appends the items not yet in it and
// not in `blocked`.
void expand(IdList& list, const std::vector<std::string>& items, const IdList& blocked) {
    if (!list) {
        list = items;
        return;
    }
    for (const std::string& item : items) {
        if (!contains(list, item) && !contains(blocked, item)) {
            list->push_back(item);
        }
    }
}

bool newerThan(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

struct Scan {
    std::unordered_map<std::string, std::string> apps;
    struct timespec newestDirectory {};
};

// Every *.desktop below `root`, by desktop-file ID (the path below `root` with '/' turned
// into '-'), walked without recursion, each folder once. IDs that are not valid UTF-8 are left out:
// they could not be written in the listing.
Scan scanApplications(const std::string& root) {
    struct Pending {
        std::string path;
        std::string prefix;
        std::size_t depth;
    };
    Scan scan;
    std::set<std::pair<dev_t, ino_t>> visited;
    std::vector<Pending> pending{{root, "", 0}};
    while (!pending.empty() && scan.apps.size() < maxDesktopFiles) {
        Pending dir = std::move(pending.back());
        pending.pop_back();
        DIR* stream = ::opendir(dir.path.c_str());
        if (stream == nullptr) {
            continue;
        }
        // A folder reached again through a link (a loop, or a link up the tree) is read once:
        // its applications already have their IDs.
        struct stat info {};
        if (::fstat(::dirfd(stream), &info) != 0 ||
            !visited.emplace(info.st_dev, info.st_ino).second) {
            ::closedir(stream);
            continue;
        }
        if (newerThan(info.st_mtim, scan.newestDirectory)) {
            scan.newestDirectory = info.st_mtim;
        }
        std::vector<std::string> names;
        while (const struct dirent* entry = ::readdir(stream)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") {
                names.emplace_back(name);
            }
        }
        ::closedir(stream);
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            const std::string path = dir.path + "/" + name;
            if (name.size() > 8 && name.ends_with(".desktop")) {
                const std::string id = dir.prefix + name;
                if (platform::isValidUtf8(id)) {
                    scan.apps.emplace(id, path);
                }
                continue;
            }
            struct stat child {};
            if (dir.depth + 1 < maxDirectoryDepth && ::stat(path.c_str(), &child) == 0 &&
                S_ISDIR(child.st_mode)) {
                pending.push_back({path, dir.prefix + name + "-", dir.depth + 1});
            }
        }
    }
    return scan;
}

std::optional<KeyFile> readKeyFile(const std::string& path, std::size_t maxSize) {
    platform::Result<std::string> text = readSmallFile(path, maxSize);
    if (!text) {
        return std::nullopt;
    }
    platform::Result<KeyFile> file = KeyFile::parse(*text);
    if (!file) {
        return std::nullopt;
    }
    return std::move(file).value();
}

// Keys name types as written; `wanted` holds every name of the types asked about, so no key
// of a long list needs a lookup in the database.
TypeFilter isWanted(const TypeSet& wanted) {
    return [&wanted](std::string_view type) { return wanted.count(std::string(type)) != 0; };
}

enum class Groups { DefaultsOnly, All };

// Adds what one mimeapps.list-style file says of the wanted types to `tweaks`.
void readList(DesktopFileDir& dir, const std::string& path, Groups groups,
              const MimeDatabase& database, const TypeSet& wanted) {
    const std::optional<KeyFile> file = readKeyFile(path, maxListSize);
    if (!file) {
        return;
    }
    const MimeAppsList list = readMimeAppsList(*file, isWanted(wanted));
    auto each = [&](const std::vector<Association>& associations, auto&& apply) {
        for (const Association& association : associations) {
            apply(dir.tweaks[database.unalias(association.type)], association.ids);
        }
    };
    if (groups == Groups::All) {
        each(list.added,
             [](TypeTweaks& t, const auto& ids) { expand(t.additions, ids, t.removals); });
        each(list.removed,
             [](TypeTweaks& t, const auto& ids) { expand(t.removals, ids, t.additions); });
    }
    each(list.defaults, [](TypeTweaks& t, const auto& ids) { expand(t.defaults, ids, {}); });
}

// The directory's own applications for the wanted types: from mimeinfo.cache where it is
// at least as new as every directory it covers, else from the desktop files themselves,
// in order of desktop-file ID. The cache's change time is what counts: it is written to a
// temporary file and renamed into place, which stamps the directory and the cache's change
// time at once, while its modification time is a little older than the directory's.
void readOwnApplications(DesktopFileDir& dir, const Scan& scan, const MimeDatabase& database,
                         const TypeSet& wanted) {
    const std::string cachePath = dir.path + "/mimeinfo.cache";
    struct stat cacheInfo {};
    const bool fresh = ::stat(cachePath.c_str(), &cacheInfo) == 0 &&
                       !newerThan(scan.newestDirectory, cacheInfo.st_ctim);
    if (fresh) {
        if (const std::optional<KeyFile> cache = readKeyFile(cachePath, maxListSize)) {
            for (const Association& association :
                 readAssociations(*cache, "MIME Cache", isWanted(wanted))) {
                TypeTweaks& t = dir.tweaks[database.unalias(association.type)];
                expand(t.additions, association.ids, t.removals);
            }
            return;
        }
    }
    std::vector<std::pair<std::string, std::string>> apps(scan.apps.begin(), scan.apps.end());
    std::sort(apps.begin(), apps.end());
    std::unordered_map<std::string, std::vector<std::string>> claims;
    for (const auto& [id, path] : apps) {
        // As the cache would hold them: files that parse and are not hidden.
        const std::optional<KeyFile> file = readKeyFile(path, maxDesktopFileSize);
        if (!file || file->boolean("Desktop Entry", "Hidden").value_or(false)) {
            continue;
        }
        for (const std::string& listed : mimeTypesOf(*file)) {
            if (wanted.count(listed) == 0) {
                continue;
            }
            std::vector<std::string>& claimants = claims[database.unalias(listed)];
            if (!contains(claimants, id)) {
                claimants.push_back(id);
            }
        }
    }
    // One line per type, as the cache would give it.
    for (const auto& [type, ids] : claims) {
        TypeTweaks& t = dir.tweaks[type];
        expand(t.additions, ids, t.removals);
    }
}

DesktopFileDir readDir(std::string path, bool isConfig, const Environment& environment,
                       const MimeDatabase& database, const TypeSet& wanted) {
    DesktopFileDir dir;
    dir.path = std::move(path);
    dir.isConfig = isConfig;
    Scan scan;
    if (!isConfig) {
        scan = scanApplications(dir.path);
        dir.apps = scan.apps;
    }
    // Desktop-specific lists name defaults only; adding or removing associations is for the
    // plain mimeapps.list.
    for (const std::string& desktop : environment.desktops) {
        readList(dir, dir.path + "/" + desktop + "-mimeapps.list", Groups::DefaultsOnly, database,
                 wanted);
    }
    readList(dir, dir.path + "/mimeapps.list", Groups::All, database, wanted);
    if (!isConfig) {
        // The older name of a defaults-only list, still honoured in data directories.
        readList(dir, dir.path + "/defaults.list", Groups::DefaultsOnly, database, wanted);
        readOwnApplications(dir, scan, database, wanted);
    }
    return dir;
}

} // namespace

std::vector<DesktopFileDir> readDesktopFileDirs(const Environment& environment,
                                                const MimeDatabase& database,
                                                const std::vector<std::string>& types) {
    // The types asked about and every alias of them, as the files may write them.
    TypeSet wanted(types.begin(), types.end());
    for (const std::string& type : types) {
        for (std::string& alias : database.aliasesOf(type)) {
            wanted.insert(std::move(alias));
        }
    }
    std::vector<DesktopFileDir> dirs;
    for (const std::string& config : environment.configDirs) {
        dirs.push_back(readDir(config, true, environment, database, wanted));
    }
    for (const std::string& data : environment.dataDirs) {
        dirs.push_back(readDir(data + "/applications", false, environment, database, wanted));
    }
    return dirs;
}

} // namespace orvane::xdg
