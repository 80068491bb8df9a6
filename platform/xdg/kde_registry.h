#pragma once

#include "platform/xdg/desktop_file_store.h"
#include "platform/xdg/environment.h"
#include "platform/xdg/mime/mime_database.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvane::xdg {

// The desktop files of the applications that open `type`, the default first, as KDE Plasma's
// service registry ranks them under the environment's rules (Plasma 5 or 6). The folders'
// caches, or their desktop files where a cache is stale, find the candidates; only those are
// read. What it reads of them stays in `store`, for the names.
std::vector<std::string> kdeApplicationsForType(std::string_view type,
                                                const Environment& environment,
                                                const MimeDatabase& database,
                                                DesktopFileStore& store);

} // namespace orvane::xdg
