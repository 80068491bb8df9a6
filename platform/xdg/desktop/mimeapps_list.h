#pragma once

#include "platform/name_set.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::xdg {

// Which groups of a file count. A desktop-specific list and defaults.list name defaults only;
// mimeapps.list also adds associations ([Added Associations]) and removes them; GIO
// reads mimeinfo.cache the same way, with its [MIME Cache] group as the one that adds.
// KDE's registry reads mimeapps.list with its own two groups besides ([Added KDE Service
// Associations], [Removed KDE Service Associations]).
enum class ListKind { DefaultsOnly, MimeApps, MimeInfoCache, KdeMimeApps };

// The desktop-file IDs that one group gives a type.
struct Association {
    std::string type; // as written; the registry unaliases it
    std::vector<std::string> ids;
    // Where the value of the line that gave them starts in the text.
    std::size_t offset = 0;
};

// The association groups of a list, each in the order of its keys: a repeated key stands at
// its first place with the value of its last line, and a value that is not a list is left out.
struct MimeAppsList {
    std::vector<Association> defaults; // [Default Applications]
    std::vector<Association> added;    // [Added Associations] or [MIME Cache]
    std::vector<Association> removed;  // [Removed Associations]
    // KdeMimeApps only: [Added KDE Service Associations], [Removed KDE Service Associations].
    std::vector<Association> addedKde;
    std::vector<Association> removedKde;
    // The lines of wanted types passed over as their values are no list (not UTF-8, or an
    // invalid escape), without IDs: for the account of a query.
    std::vector<Association> notLists;
};

// How many more desktop-file IDs, and bytes of them, the lists of one query may keep.
struct IdBudget {
    std::size_t ids;
    std::size_t bytes;
    // Takes one ID of `size` bytes; false, taking nothing, where it does not fit.
    [[nodiscard]] bool take(std::size_t size) {
        if (ids == 0 || size > bytes) {
            return false;
        }
        --ids;
        bytes -= size;
        return true;
    }
};

// What the file says of the types `wanted` names (as the file may write them), read in one
// pass without keeping any other line; nothing where the file does not parse. The IDs kept
// are taken from `budget`; those past it are left out.
std::optional<MimeAppsList> readMimeAppsList(std::string_view text, ListKind kind,
                                             const platform::NameSet& wanted, IdBudget& budget);

} // namespace orvane::xdg
