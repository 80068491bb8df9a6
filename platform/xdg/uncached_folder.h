#pragma once

#include "platform/name_set.h"
#include "platform/xdg/applications_folder.h"
#include "platform/xdg/desktop/mimeapps_list.h"
#include "platform/xdg/desktop_file_store.h"
#include "platform/xdg/mime/mime_database.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orvane::xdg {

// The IDs of a folder's desktop files that claim one type, in order of desktop-file ID.
struct TypeClaim {
    std::string type;
    std::vector<std::string> ids;
};

// A desktop file of a folder read without its cache that claims nothing, and why.
struct DroppedFile {
    enum class Why { TooLarge, CannotBeRead, DoesNotParse, Hidden, IdNotUtf8 };
    std::string path;
    Why why = Why::DoesNotParse;
};

// What a folder's desktop files say of the types asked about, as its mimeinfo.cache would.
struct UncachedFolder {
    // Each type claimed (unaliased), in the order first claimed: one line of the cache each.
    std::vector<TypeClaim> claims;
    // The file of each ID that claims a type asked about, as the walk found it: those IDs need
    // no look-up.
    platform::NameMap<std::optional<std::string>> files;
    // Every desktop file in the folder by ID, where the walk listed it whole.
    std::optional<std::vector<FolderEntry>> listing;
    std::size_t filesRead = 0;
};

// Reads the desktop files of the folder at `path`, in order of desktop-file ID, as
// update-desktop-database would list them: files that parse and are not hidden, and each of
// the types in `wanted` (every name of the types asked about, as files may write them) that
// they claim. Those that claim one stay in `store`, so that none is read twice; each claim
// takes an ID from `ids`, as a cache line would. Where `dropped` is given, each file that
// cannot be read or parsed, and each Hidden one that claims a wanted type, is handed over there.
UncachedFolder readUncachedFolder(const std::string& path, const platform::NameSet& wanted,
                                  const MimeDatabase& database, DesktopFileStore& store,
                                  WalkBudget& walks, IdBudget& ids,
                                  std::vector<DroppedFile>* dropped = nullptr);

} // namespace orvane::xdg
