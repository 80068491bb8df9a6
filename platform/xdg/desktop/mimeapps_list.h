#pragma once

#include "platform/xdg/desktop/key_file.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::xdg {

// The desktop-file IDs that one group of a mimeapps.list (or mimeinfo.cache) gives a type.
struct Association {
    std::string type; // as written; the registry unaliases it
    std::vector<std::string> ids;
};

// The association groups of a mimeapps.list, each in the order of the file.
struct MimeAppsList {
    std::vector<Association> defaults; // [Default Applications]
    std::vector<Association> added;    // [Added Associations]
    std::vector<Association> removed;  // [Removed Associations]
};

// Which keys to read; a list is decoded only for them. Empty: all of them.
using TypeFilter = std::function<bool(std::string_view type)>;

MimeAppsList readMimeAppsList(const KeyFile& file, const TypeFilter& keep = {});

// The keys of one group as associations, in file order (for mimeinfo.cache: "MIME Cache").
std::vector<Association> readAssociations(const KeyFile& file, std::string_view group,
                                          const TypeFilter& keep = {});

} // namespace orvane::xdg
