#pragma once

#include "platform/xdg/desktop_file_store.h"
#include "platform/xdg/environment.h"
#include "platform/xdg/mime/mime_database.h"

#include <optional>

namespace orvane::xdg {

// The registry as this process sees it: its environment, read once, and what the run has
// read of desktop files. A run answers one query, so nothing here ever needs to be read
// again; the application registry and the bundles both work from it.
struct ProcessRegistry {
    Environment environment = readProcessEnvironment();
    DesktopFileStore desktopFiles{
        environment.languages, environment.searchPath,
        environment.rules.rules == AnswerRules::Gio ? EntryReaders::Common : EntryReaders::WithKde};
    // Loaded by the first query and kept, mapped, until the process ends: unmapping its caches
    // only delays the exit (by about 20 us a query on the realistic registry).
    std::optional<MimeDatabase> mimeDatabase;
};

ProcessRegistry& processRegistry();

} // namespace orvane::xdg
