#include "platform/xdg/registry_dir.h"

#include "platform/explanation.h"
#include "platform/xdg/desktop/mimeapps_list.h"
#include "platform/xdg/files/read_file.h"
#include "platform/xdg/registry_limits.h"
#include "platform/xdg/uncached_folder.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <sys/stat.h>
#include <unordered_map>
#include <utility>

namespace orvane::xdg {
namespace {

// What reading the directories of one query needs, and the budgets they share.
struct Reading {
    const Environment& environment;
    const MimeDatabase& database;
    // Every name of the types asked about, as files may write them.
    const platform::NameSet& wanted;
    DesktopFileStore& store;
    WalkBudget& walks;
    // What the lists may keep, and apart from it what the caches and the folders read in
    // their place may keep: however many IDs the lists name, the applications' own claims
    // are still read.
    IdBudget& listIds;
    IdBudget& cacheIds;
    // Whether the directories keep the records of what was decided, for the account.
    bool recording;
    DirLists lists;
    // The arena of the lists' sets of IDs, one for all the directories read.
    std::shared_ptr<QueryArena> listArena;
};

namespace explanation = platform::explanation;

// The line, counted from 1, at each of `offsets` into `text`: one pass over the text, the
// offsets taken in their order in it.
std::unordered_map<std::size_t, std::size_t> lineNumbersAt(std::string_view text,
                                                           std::vector<std::size_t> offsets) {
    std::sort(offsets.begin(), offsets.end());
    std::unordered_map<std::size_t, std::size_t> lines;
    std::size_t counted = 0;
    std::size_t line = 1;
    for (const std::size_t offset : offsets) {
        const std::size_t at = std::min(offset, text.size());
        line += static_cast<std::size_t>(std::count(text.begin() + static_cast<long>(counted),
                                                    text.begin() + static_cast<long>(at), '\n'));
        counted = at;
        lines.emplace(offset, line);
    }
    return lines;
}

// Keeps where each ID of the list's lines came from, for the account of the query.
void keepOrigins(RegistryDir& dir, const MimeAppsList& list, std::string_view text,
                 std::string_view file, ListKind kind, const MimeDatabase& database,
                 ListRecord& record) {
    std::vector<std::size_t> offsets;
    for (const std::vector<Association>* group :
         {&list.defaults, &list.added, &list.removed, &list.notLists}) {
        for (const Association& line : *group) {
            offsets.push_back(line.offset);
        }
    }
    const std::unordered_map<std::size_t, std::size_t> lineAt =
        lineNumbersAt(text, std::move(offsets));
    const auto keep = [&](const std::vector<Association>& lines, ListGroup group,
                          std::string_view name) {
        for (const Association& line : lines) {
            const std::string type = database.unalias(line.type);
            for (const std::string& id : line.ids) {
                dir.origins.add(ListedId{group, type, id},
                                IdOrigin{file, name, line.type, lineAt.at(line.offset)});
            }
        }
    };
    keep(list.defaults, ListGroup::Defaults, "Default Applications");
    keep(list.added, ListGroup::Additions,
         kind == ListKind::MimeInfoCache ? "MIME Cache" : "Added Associations");
    keep(list.removed, ListGroup::Removals, "Removed Associations");
    for (const Association& line : list.notLists) {
        record.notLists.emplace_back(line.type, lineAt.at(line.offset));
    }
}

// Adds what one mimeapps.list-style text says of the wanted types to the directory. Keys
// name types as written; `wanted` holds every name of the types asked about, so no key of a
// long list needs a lookup in the database. False where the text does not parse.
[[nodiscard]] bool applyList(RegistryDir& dir, std::string_view text, std::string_view file,
                             ListKind kind, const Reading& reading, ListRecord* record) {
    const MimeDatabase& database = reading.database;
    IdBudget& ofQuery = kind == ListKind::MimeInfoCache ? reading.cacheIds : reading.listIds;
    IdBudget ofFile{std::min(ofQuery.ids, maxListedIdsPerFile),
                    std::min(ofQuery.bytes, maxListedIdBytesPerFile)};
    const IdBudget given = ofFile;
    std::optional<MimeAppsList> list = readMimeAppsList(text, kind, reading.wanted, ofFile);
    ofQuery.ids -= given.ids - ofFile.ids;
    ofQuery.bytes -= given.bytes - ofFile.bytes;
    if (record != nullptr && (ofFile.ids == 0 || ofFile.bytes == 0)) {
        const bool ofTheQuery = ofQuery.ids == 0 || ofQuery.bytes == 0;
        if (ofFile.ids == 0) {
            record->idsCutBy = ofTheQuery ? ORVANE_LIMIT_NAME(maxListedIds)
                                          : ORVANE_LIMIT_NAME(maxListedIdsPerFile);
        } else {
            record->idsCutBy = ofTheQuery ? ORVANE_LIMIT_NAME(maxListedIdBytes)
                                          : ORVANE_LIMIT_NAME(maxListedIdBytesPerFile);
        }
    }
    if (!list) {
        return false;
    }
    if (record != nullptr) {
        keepOrigins(dir, *list, text, file, kind, database, *record);
    }
    auto associationsOf = [&](const std::string& type) -> TypeAssociations& {
        return dir.associations.try_emplace(database.unalias(type), dir.listArena->resource())
            .first->second;
    };
    for (Association& association : list->added) {
        TypeAssociations& t = associationsOf(association.type);
        t.additions.merge(std::move(association.ids), t.removals);
    }
    for (Association& association : list->removed) {
        TypeAssociations& t = associationsOf(association.type);
        t.removals.merge(std::move(association.ids), t.additions);
    }
    for (Association& association : list->defaults) {
        associationsOf(association.type).defaults.merge(std::move(association.ids), IdList{});
    }
    return true;
}

// The record of a list's fate, where the directory keeps one.
ListRecord* recordList(RegistryDir& dir, std::string path) {
    if (!dir.record) {
        return nullptr;
    }
    dir.record->lists.push_back(ListRecord{std::move(path), ListFate::Read, {}, {}});
    return &dir.record->lists.back();
}

// The list `name` in the directory, where it is there and parses. A folder whose names the
// walk kept is not asked for a file that it lacks.
void readList(RegistryDir& dir, std::string_view name, ListKind kind, const Reading& reading) {
    if (dir.nameFilter && !dir.nameFilter->mayHold(name)) {
        return;
    }
    // The folder's path ends in no separator (joinPath made it), so one '/' joins it as
    // g_build_filename would.
    const std::string path = dir.path + "/" + std::string(name);
    bool tooLarge = false;
    const std::optional<FileText> text = readListFile(path, &tooLarge);
    ListRecord* record = recordList(dir, path);
    // A list that does not parse counts as absent, as GIO counts a list GKeyFile cannot load.
    const bool parsed = text && applyList(dir, text->view(), path, kind, reading, record);
    if (record != nullptr) {
        record->fate = parsed     ? ListFate::Read
                       : text     ? ListFate::DoesNotParse
                       : tooLarge ? ListFate::TooLarge
                                  : ListFate::NotThere;
    }
}

// The directory's own applications for the wanted types, from its desktop files.
void readOwnApplications(RegistryDir& dir, const Reading& reading) {
    UncachedFolder folder =
        readUncachedFolder(dir.path, reading.wanted, reading.database, reading.store, reading.walks,
                           reading.cacheIds, dir.record ? &dir.record->dropped : nullptr);
    if (dir.record) {
        for (const TypeClaim& claim : folder.claims) {
            for (const std::string& id : claim.ids) {
                dir.origins.add(ListedId{ListGroup::Additions, claim.type, id},
                                IdOrigin{*folder.files.at(id), "", "", 0});
            }
        }
        dir.record->readUncached = true;
        dir.record->filesRead = folder.filesRead;
        dir.record->filesClaiming = folder.files.size();
        dir.record->walkComplete = folder.listing.has_value();
    }
    dir.walkedFiles = std::move(folder.files);
    dir.listing = std::move(folder.listing);
    // One line per type, as the cache would give it.
    for (TypeClaim& claim : folder.claims) {
        TypeAssociations& t =
            dir.associations.try_emplace(claim.type, dir.listArena->resource()).first->second;
        t.additions.merge(std::move(claim.ids), t.removals);
    }
}

// Whether mimeinfo.cache is at least as new as every folder it covers. Its change time is
// what counts: it is written to a temporary file and renamed into place, which stamps the
// folder and the cache's change time at once, while its modification time is a little
// older than the folder's.
// The walk keeps the names of the folder itself, for the look-ups by ID that follow.
CacheVerdict cacheIsFresh(RegistryDir& dir, const struct stat& folder, const struct stat& cache,
                          WalkBudget& budget) {
    FolderTimes times = newestFolderTime(dir.path, budget, &folder);
    dir.nameFilter = times.names;
    const std::optional<struct timespec>& newest = times.newest;
    // A walk that the query's budget cut short (another folder, linked to /, took it) cannot
    // show the cache stale, and without the cache this folder could not be read at all.
    if (!newest && (budget.entries == 0 || budget.folders == 0)) {
        return CacheVerdict::FreshAsWalkCut;
    }
    return newest && !newerThan(*newest, cache.st_ctim) ? CacheVerdict::Fresh : CacheVerdict::Stale;
}

// What a directory of the registry holds: mimeapps.list files only (a config directory), or
// those and desktop files (a data directory's applications/).
enum class DirHolds { Lists, Applications };

RegistryDir readDir(std::string path, DirHolds holds, const Reading& reading) {
    const bool holdsApplications = holds == DirHolds::Applications;
    RegistryDir dir;
    dir.listArena = reading.listArena;
    dir.path = std::move(path);
    struct stat folder {};
    if (reading.recording) {
        dir.record.emplace();
    }
    if (holdsApplications && (::stat(dir.path.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))) {
        if (dir.record) {
            dir.record->there = false;
        }
        // A data directory without applications/ has neither lists nor applications there.
        return dir;
    }
    dir.holdsApplications = holdsApplications;
    // Where the cache is up to date it stands for the desktop files, read like the lists. Its
    // freshness is judged first, on the file opened for reading it, as the walk that judges it
    // also tells which lists the folder lacks; it counts after them.
    std::optional<FileText> cache;
    const std::string cachePath = holdsApplications ? dir.path + "/mimeinfo.cache" : "";
    // What the cache was found to be, where it was there to be judged.
    CacheVerdict verdict = CacheVerdict::NotThere;
    bool cacheTooLarge = false;
    if (holdsApplications) {
        const auto fresh = [&](const struct stat& cacheFile) {
            verdict = cacheIsFresh(dir, folder, cacheFile, reading.walks);
            return verdict != CacheVerdict::Stale;
        };
        cache = readListFile(cachePath, &cacheTooLarge, fresh);
    }
    const bool lists = reading.lists == DirLists::Read;
    if (lists) {
        for (const std::string& desktop : reading.environment.desktops) {
            readList(dir, desktop + "-mimeapps.list", ListKind::DefaultsOnly, reading);
        }
        readList(dir, "mimeapps.list", ListKind::MimeApps, reading);
    }
    if (!holdsApplications) {
        return dir;
    }
    if (lists) {
        // The older name of a defaults-only list, still honoured in data directories.
        readList(dir, "defaults.list", ListKind::DefaultsOnly, reading);
    }
    ListRecord* record = cache ? recordList(dir, cachePath) : nullptr;
    const bool parsed =
        cache && applyList(dir, cache->view(), cachePath, ListKind::MimeInfoCache, reading, record);
    if (!parsed && cache) {
        verdict = CacheVerdict::DoesNotParse;
    } else if (cacheTooLarge) {
        verdict = CacheVerdict::TooLarge;
    }
    if (dir.record) {
        dir.record->cache = verdict;
        if (record != nullptr && !parsed) {
            dir.record->lists.pop_back();
        }
    }
    if (!parsed) {
        readOwnApplications(dir, reading);
    }
    return dir;
}

// A mimeinfo.cache of many applications runs to megabytes, all of it scanned: mapped, it
// costs a few faults and no copy. A list smaller than this reads for less than a mapping costs.
constexpr std::size_t mapListsFrom = std::size_t{32} * 1024;

} // namespace

std::optional<FileText> readListFile(const std::string& path, bool* tooLarge,
                                     const ReadCheck& check) {
    return readOrMapFile(path, maxListSize, mapListsFrom, check, tooLarge);
}

void IdList::merge(std::vector<std::string> items, const IdList& blocked) {
    const bool first = !given_;
    given_ = true;
    for (std::string& item : items) {
        // The first list is taken whole, repeats and all; later ones only add what is new.
        if (first || (!contains(item) && !blocked.contains(item))) {
            ids_.push_back(std::move(item));
            members_.insert(ids_.back());
        }
    }
}

std::vector<RegistryDir> readRegistryDirs(const Environment& environment,
                                          const MimeDatabase& database,
                                          const std::vector<std::string>& types,
                                          DesktopFileStore& store, const platform::NameSet* names,
                                          DirLists lists) {
    // The types asked about and every alias of them, as the files may write them.
    platform::NameSet named;
    if (names == nullptr) {
        named.insert(types.begin(), types.end());
        for (std::vector<std::string>& aliases : database.aliasesOf(types)) {
            for (std::string& alias : aliases) {
                named.insert(std::move(alias));
            }
        }
    }
    const platform::NameSet& wanted = names == nullptr ? named : *names;
    WalkBudget walks = queryWalkBudget();
    IdBudget listIds{maxListedIds, maxListedIdBytes};
    IdBudget cacheIds{maxListedIds, maxListedIdBytes};
    const Reading reading{.environment = environment,
                          .database = database,
                          .wanted = wanted,
                          .store = store,
                          .walks = walks,
                          .listIds = listIds,
                          .cacheIds = cacheIds,
                          .recording = explanation::wanted(),
                          .lists = lists,
                          .listArena = std::make_shared<QueryArena>()};
    std::vector<RegistryDir> dirs;
    for (const std::string& config : environment.configDirs) {
        dirs.push_back(readDir(config, DirHolds::Lists, reading));
    }
    for (const std::string& data : environment.dataDirs) {
        dirs.push_back(readDir(joinPath(data, "applications"), DirHolds::Applications, reading));
    }
    return dirs;
}

} // namespace orvane::xdg
