#pragma once

#include "platform/xdg/environment.h"
#include "platform/xdg/mime/mime_database.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvane::xdg {

// A list of desktop-file IDs that may never have been given. The first list a directory
// gives for a type is taken whole, unfiltered; only later ones are filtered against what is
// already there. The desktop's own registry merges its files that way, and a user's answer
// must not change with the reader.
using IdList = std::optional<std::vector<std::string>>;

// What one directory says about one MIME type, in the order its files say it.
struct TypeTweaks {
    IdList additions; // [Added Associations], then the directory's own apps
    IdList removals;  // [Removed Associations]
    IdList defaults;  // [Default Applications]
};

// One place the registry looks: a config directory (mimeapps.list files only) or a data
// directory's applications/ (mimeapps.list files and desktop files).
struct DesktopFileDir {
    std::string path;
    bool isConfig = false;
    // Desktop-file ID to file, for every *.desktop below the directory.
    std::unordered_map<std::string, std::string> apps;
    // Unaliased type to what the directory says of it; only the types asked about.
    std::unordered_map<std::string, TypeTweaks> tweaks;
};

// Reads the directories in precedence order: the config directories, then each data
// directory's applications/, for the MIME types in `types` (unaliased).
std::vector<DesktopFileDir> readDesktopFileDirs(const Environment& environment,
                                                const MimeDatabase& database,
                                                const std::vector<std::string>& types);

} // namespace orvane::xdg
