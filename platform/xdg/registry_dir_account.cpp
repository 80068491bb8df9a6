/*
 * Turns the records left by the reading of the registry's directories into lines of the query's
 * account. explainRegistryDirs takes the directories in their order and hands those with a record
 * to explainDir, which speaks of the folder first, then of its cache, its lists, and last of the
 * desktop files read in the cache's place. The other functions only build text, which explainDir
 * passes to explanation::say. No file is read here and no record changed: the verdicts were
 * settled while reading.
 */
#include "platform/explanation.h"
#include "platform/xdg/registry_dir.h"
#include "platform/xdg/registry_limits.h"

#include <algorithm>

namespace orvane::xdg {
namespace {

namespace explanation = platform::explanation;
using explanation::quoted;

// Ends without a full stop, so that cacheLine can append what was done instead.
std::string tooLarge(std::string_view path, std::size_t cap, std::string_view capName) {
    return "limit: " + std::string(capName) + ": " + quoted(path) + " is larger than " +
           std::to_string(cap) + " bytes, and is not read";
}

// Four of the six verdicts end in the desktop files being read; the two fresh ones let the cache
// stand for them.
std::string cacheLine(const RegistryDir& dir, CacheVerdict verdict) {
    const std::string path = quoted(dir.path + "/mimeinfo.cache");
    switch (verdict) {
    case CacheVerdict::Fresh:
        return "cache: " + path +
               " is fresh (not older than the folder or any real subfolder of it): it stands for "
               "the folder's desktop files";
    case CacheVerdict::FreshAsWalkCut:
        return "cache: " + path +
               " counts as fresh: the walk that would judge it was cut short by a cap";
    case CacheVerdict::Stale:
        return "cache: " + path +
               " is stale (the folder or a real subfolder of it changed after it): the folder's "
               "desktop files are read instead";
    case CacheVerdict::NotThere:
        return "cache: " + path +
               " is not there, or cannot be read: the folder's desktop files "
               "are read";
    case CacheVerdict::DoesNotParse:
        return "cache: " + path + " does not parse: the folder's desktop files are read";
    case CacheVerdict::TooLarge:
        return tooLarge(dir.path + "/mimeinfo.cache", maxListSize, ORVANE_LIMIT_NAME(maxListSize)) +
               ": the folder's desktop files are read";
    }
    // Reached only by a value outside the enumerators, as each case returns.
    return {};
}

std::string droppedLine(const DroppedFile& file) {
    const std::string path = quoted(file.path);
    switch (file.why) {
    // One reason covers two limits, the size of a single file and what the walks may still read,
    // and the record does not tell which applied, so the line names both.
    case DroppedFile::Why::TooLarge:
        return "desktop file dropped: " + path + " is larger than " +
               std::to_string(maxDesktopFileSize) + " bytes (" +
               std::string(ORVANE_LIMIT_NAME(maxDesktopFileSize)) +
               "), or than what the walks may still read (" +
               std::string(ORVANE_LIMIT_NAME(maxDesktopBytesPerQuery)) + ")";
    case DroppedFile::Why::CannotBeRead:
        return "desktop file dropped: " + path + " cannot be read";
    case DroppedFile::Why::DoesNotParse:
        return "desktop file dropped: " + path + " does not parse as a desktop file";
    case DroppedFile::Why::Hidden:
        return "desktop file dropped: " + path + " is Hidden, so it claims none of its types";
    case DroppedFile::Why::IdNotUtf8:
        return "desktop file dropped: " + path +
               ": its ID is not UTF-8, and its path could not be written in the listing";
    }
    return {};
}

void explainDir(const RegistryDir& dir, const DirRecord& record) {
    const std::string folder = quoted(dir.path);
    // readDir gives up on a missing applications folder before it sets holdsApplications, so the
    // kind of folder is written out here rather than taken from `dir`. The rest of the record
    // still has its defaults and would tell of a cache that nobody looked for.
    if (!record.there) {
        explanation::say("applications folder: " + folder + " is not there");
        return;
    }
    const bool anyRead = std::any_of(record.lists.begin(), record.lists.end(),
                                     [](const ListRecord& l) { return l.fate == ListFate::Read; });
    explanation::say((dir.holdsApplications ? "applications folder: " : "config folder: ") +
                     folder + (anyRead || dir.holdsApplications ? "" : ": no list there"));
    if (dir.holdsApplications) {
        explanation::say(cacheLine(dir, record.cache));
    }
    for (const ListRecord& list : record.lists) {
        switch (list.fate) {
        case ListFate::Read:
            // The cache's own line has said it was read.
            if (!list.path.ends_with("/mimeinfo.cache")) {
                explanation::say("list read: " + quoted(list.path));
            }
            break;
        // Absent lists are recorded too, but get no line: with two desktops set, a config folder
        // has three records, often for files that do not exist.
        case ListFate::NotThere:
            break;
        case ListFate::TooLarge:
            explanation::say(tooLarge(list.path, maxListSize, ORVANE_LIMIT_NAME(maxListSize)));
            break;
        case ListFate::DoesNotParse:
            explanation::say("list ignored: " + quoted(list.path) + " does not parse");
            break;
        }
        // Outside the switch, so that lines dropped from the cache are told as well, though its
        // fate was passed over above.
        for (const auto& [type, line] : list.notLists) {
            explanation::say("list line dropped: " + quoted(list.path) + ", line " +
                             std::to_string(line) + " (" + quoted(type) +
                             "): its value is not UTF-8, or holds an invalid escape");
        }
        // The limit is noted before the parse result is looked at, so a list ignored above can
        // have this line too.
        if (!list.idsCutBy.empty()) {
            explanation::say("limit: " + std::string(list.idsCutBy) + ": " + quoted(list.path) +
                             ": the IDs past it are left out");
        }
    }
    // Set only where no cache was used, so these counts never stand beside a cache that was
    // applied.
    if (record.readUncached) {
        explanation::say("desktop files: " + std::to_string(record.filesRead) + " read in " +
                         folder + ", " + std::to_string(record.filesClaiming) +
                         " of them claim a type searched" +
                         (record.walkComplete ? "" : "; the walk stopped at a cap"));
        for (const DroppedFile& file : record.dropped) {
            explanation::say(droppedLine(file));
        }
    }
}

} // namespace

// Writes nothing where the directories were read without an account being wanted, since they then
// carry no records.
void explainRegistryDirs(const std::vector<RegistryDir>& dirs) {
    for (const RegistryDir& dir : dirs) {
        if (dir.record) {
            explainDir(dir, *dir.record);
        }
    }
}

} // namespace orvane::xdg
