#pragma once

#include "platform/xdg/desktop_file_store.h"
#include "platform/xdg/environment.h"
#include "platform/xdg/mime/mime_database.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvane::xdg {

// The type, then its parents breadth first, without repeats; all unaliased.
std::vector<std::string> typeWithParents(std::string_view type, const MimeDatabase& database);

// The desktop files of the applications that open `type`, the default first. What it reads
// of them stays in `store`, for the names.
std::vector<std::string> applicationsForType(std::string_view type, const Environment& environment,
                                             const MimeDatabase& database, DesktopFileStore& store);

} // namespace orvane::xdg
