#pragma once

#include "platform/name_set.h"
#include "platform/xdg/applications_folder.h"
#include "platform/xdg/desktop_file_store.h"
#include "platform/xdg/environment.h"
#include "platform/xdg/files/read_file.h"
#include "platform/xdg/id_origins.h"
#include "platform/xdg/mime/mime_database.h"
#include "platform/xdg/query_arena.h"
#include "platform/xdg/uncached_folder.h"

#include <deque>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace orvane::xdg {

// A list of desktop-file IDs that may never have been given. The first list a directory
// gives for a type is taken whole, unfiltered; only later ones are filtered against what is
// already there. The desktop's own registry merges its files that way, and a user's answer
// must not change with the reader.
class IdList {
  public:
    // Its set of IDs is kept in `memory`: the arena of its directory's lists.
    explicit IdList(std::pmr::memory_resource* memory = std::pmr::new_delete_resource())
        : members_(memory) {}

    [[nodiscard]] const std::deque<std::string>& ids() const { return ids_; }
    [[nodiscard]] bool contains(std::string_view id) const { return members_.contains(id); }

    // Takes `items` whole where the list was never given; otherwise appends those not yet in
    // it and not in `blocked`.
    void merge(std::vector<std::string> items, const IdList& blocked);

  private:
    bool given_ = false;
    // A deque keeps every ID where it is as more come, so the set can point into it.
    std::deque<std::string> ids_;
    std::pmr::unordered_set<std::string_view> members_;
};

// What one directory says about one MIME type, in the order its files say it.
struct TypeAssociations {
    explicit TypeAssociations(std::pmr::memory_resource* memory)
        : additions(memory), removals(memory), defaults(memory) {}
    IdList additions; // [Added Associations], then the directory's own apps
    IdList removals;  // [Removed Associations]
    IdList defaults;  // [Default Applications]
};

// What became of one list or cache of a directory.
enum class ListFate { Read, NotThere, TooLarge, DoesNotParse };
struct ListRecord {
    std::string path;
    ListFate fate = ListFate::Read;
    // The limit that cut the IDs the list keeps, where one did (ORVANE_LIMIT_NAME).
    std::string_view idsCutBy;
    // The lines of types searched passed over as their values are no list: type and number.
    std::vector<std::pair<std::string, std::size_t>> notLists;
};

// How the cache of an applications folder was judged.
enum class CacheVerdict { NotThere, Fresh, FreshAsWalkCut, Stale, TooLarge, DoesNotParse };

// What the reading of a directory decided and why, handed over for the account of a query.
struct DirRecord {
    bool there = true;
    // Each list the folder was asked for, in the order read, the cache last.
    std::vector<ListRecord> lists;
    CacheVerdict cache = CacheVerdict::NotThere;
    // Where the folder was read from its desktop files.
    bool readUncached = false;
    std::size_t filesRead = 0;
    std::size_t filesClaiming = 0;
    bool walkComplete = true;
    std::vector<DroppedFile> dropped;
};

// One place the registry looks: a config directory (mimeapps.list files only) or a data
// directory's applications/ (mimeapps.list files and desktop files).
struct RegistryDir {
    // The arena of the lists' sets of IDs, shared by the directories read together; before the
    // lists, which it outlives.
    std::shared_ptr<QueryArena> listArena;
    std::string path;
    bool holdsApplications = false;
    // The names in the folder itself, where the walk that found its cache fresh kept them.
    std::optional<NameFilter> nameFilter;
    // Where the folder was read from its desktop files, the file of each ID that claims a type
    // asked about, as the walk found it: those IDs need no look-up.
    platform::NameMap<std::optional<std::string>> walkedFiles;
    // Where such a folder was listed whole, every desktop file in it by ID, as
    // desktopFilesBelow gives them: an ID not among them is not there.
    std::optional<std::vector<FolderEntry>> listing;
    // Unaliased type to what the directory says of it; only the types asked about.
    platform::NameMap<TypeAssociations> associations;
    // Where each ID of each of those lists came from, and what the reading decided; kept only
    // while the account of a query is written.
    IdOrigins origins;
    std::optional<DirRecord> record;
};

// The text of a mimeapps.list or mimeinfo.cache, as the registry reads them: at most
// maxListSize bytes, mapped where large; `tooLarge`, where given, tells where it was not read
// for its size.
std::optional<FileText> readListFile(const std::string& path, bool* tooLarge = nullptr,
                                     const ReadCheck& check = {});

// Whether the directories' mimeapps.list files are read with their caches, or only the caches
// and desktop files: KDE's rules read the lists by rules of their own.
enum class DirLists { Read, Skipped };

// Reads the directories in precedence order: the config directories, then each data
// directory's applications/, for the MIME types in `types` (unaliased). A folder read without
// its cache leaves what it read of its desktop files in `store`. `names`, where the caller has
// them, are every name of those types as files may write them (the types and their aliases).
std::vector<RegistryDir>
readRegistryDirs(const Environment& environment, const MimeDatabase& database,
                 const std::vector<std::string>& types, DesktopFileStore& store,
                 const platform::NameSet* names = nullptr, DirLists lists = DirLists::Read);

// The account of the directories, from their records: each folder, its lists and cache, and
// what was left out of them.
void explainRegistryDirs(const std::vector<RegistryDir>& dirs);

} // namespace orvane::xdg
