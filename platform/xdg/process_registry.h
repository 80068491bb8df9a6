#pragma once

#include "platform/xdg/desktop_file_store.h"
#include "platform/xdg/environment.h"

namespace orvane::xdg {

// The registry as this process sees it: its environment, read once, and what the run has
// read of desktop files. A run answers one query, so nothing here ever needs to be read
// again; the application registry and the bundles both work from it.
struct ProcessRegistry {
    Environment environment = readProcessEnvironment();
    DesktopFileStore desktopFiles{environment.languages, environment.searchPath};
};

ProcessRegistry& processRegistry();

} // namespace orvane::xdg
