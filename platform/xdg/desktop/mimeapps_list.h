#pragma once

#include "platform/xdg/desktop/key_file.h"

#include <string>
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

MimeAppsList readMimeAppsList(const KeyFile& file);

// The keys of one group as associations, in file order (for mimeinfo.cache: "MIME Cache").
std::vector<Association> readAssociations(const KeyFile& file, std::string_view group);

} // namespace orvane::xdg
