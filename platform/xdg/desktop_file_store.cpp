#include "platform/xdg/desktop_file_store.h"

#include "platform/xdg/read_file.h"
#include "platform/xdg/registry_limits.h"

namespace orvane::xdg {

std::optional<DesktopEntry> readDesktopFile(const std::string& path, const LocaleRanks& locales,
                                            bool withMimeTypes) {
    const platform::Result<std::string> text = readSmallFile(path, maxDesktopFileSize);
    if (!text) {
        return std::nullopt;
    }
    return readDesktopEntry(*text, locales, withMimeTypes);
}

DesktopFileStore::Known& DesktopFileStore::known(const std::string& path) {
    const auto [found, added] = files_.try_emplace(path);
    if (added) {
        found->second.entry = readDesktopFile(path, locales_, false);
    }
    return found->second;
}

const DesktopEntry* DesktopFileStore::entry(const std::string& path) {
    const Known& file = known(path);
    return file.entry ? &*file.entry : nullptr;
}

Launchability DesktopFileStore::launchability(const std::string& path) {
    Known& file = known(path);
    if (!file.launchability) {
        file.launchability =
            file.entry ? launchabilityOf(*file.entry, searchPath_) : Launchability::NotLaunchable;
    }
    return *file.launchability;
}

void DesktopFileStore::remember(const std::string& path, DesktopEntry entry) {
    files_.try_emplace(path).first->second.entry = std::move(entry);
}

} // namespace orvane::xdg
