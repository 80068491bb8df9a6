#include "platform/xdg/application_registry.h"

#include "platform/xdg/desktop/desktop_entry.h"
#include "platform/xdg/desktop/key_file.h"
#include "platform/xdg/read_file.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace orvane::xdg {
namespace {

// Real types have a handful of ancestors; the cap bounds a database that claims thousands.
constexpr std::size_t maxTypes = 64;

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

const std::vector<std::string>& idsOf(const IdList& list) {
    static const std::vector<std::string> none;
    return list ? *list : none;
}

// Whether a directory before `dirIndex` has an application with this ID: then that
// directory's file decides for it, and later directories' word on it is ignored.
bool isMasked(const std::vector<DesktopFileDir>& dirs, std::size_t dirIndex,
              const std::string& id) {
    for (std::size_t i = 0; i < dirIndex; ++i) {
        if (dirs[i].apps.count(id) != 0) {
            return true;
        }
    }
    return false;
}

// The desktop-file IDs for the types in order: for each type, optionally the defaults every
// directory names for it, then each directory's associations, skipping IDs already listed
// and IDs removed by that directory or an earlier one.
std::vector<std::string> collectIds(const std::vector<DesktopFileDir>& dirs,
                                    const std::vector<std::string>& types, bool withDefaults) {
    std::vector<std::string> hits;
    std::vector<std::string> blocked;
    for (const std::string& type : types) {
        if (withDefaults) {
            for (const DesktopFileDir& dir : dirs) {
                const auto tweaks = dir.tweaks.find(type);
                if (tweaks == dir.tweaks.end()) {
                    continue;
                }
                for (const std::string& id : idsOf(tweaks->second.defaults)) {
                    if (!contains(hits, id)) {
                        hits.push_back(id);
                    }
                }
            }
        }
        for (std::size_t j = 0; j < dirs.size(); ++j) {
            const auto tweaks = dirs[j].tweaks.find(type);
            if (tweaks == dirs[j].tweaks.end()) {
                continue;
            }
            for (const std::string& id : idsOf(tweaks->second.additions)) {
                if (!isMasked(dirs, j, id) && !contains(blocked, id) && !contains(hits, id)) {
                    hits.push_back(id);
                }
            }
            for (const std::string& id : idsOf(tweaks->second.removals)) {
                if (!isMasked(dirs, j, id) && !contains(blocked, id) && !contains(hits, id)) {
                    blocked.push_back(id);
                }
            }
        }
    }
    return hits;
}

// The file an ID stands for, and whether it asks to be treated as deleted.
struct Resolved {
    std::string path;
    bool hidden = false;
};

// Finds the file an ID stands for: the first directory whose file of that ID is an
// application that could run here; one that could not leaves the choice to later directories.
class Resolver {
  public:
    Resolver(const std::vector<DesktopFileDir>& dirs, const Environment& environment)
        : dirs_(dirs), environment_(environment) {}

    const std::optional<Resolved>& resolve(const std::string& id) {
        auto known = resolved_.find(id);
        if (known == resolved_.end()) {
            known = resolved_.emplace(id, lookUp(id)).first;
        }
        return known->second;
    }

  private:
    std::optional<Resolved> lookUp(const std::string& id) const {
        for (const DesktopFileDir& dir : dirs_) {
            const auto app = dir.apps.find(id);
            if (app == dir.apps.end()) {
                continue;
            }
            platform::Result<std::string> text = readSmallFile(app->second, maxDesktopFileSize);
            if (!text) {
                continue;
            }
            platform::Result<KeyFile> file = KeyFile::parse(*text);
            if (!file) {
                continue;
            }
            switch (launchabilityOf(*file, environment_.searchPath)) {
            case Launchability::Launchable:
                return Resolved{app->second, false};
            case Launchability::Hidden:
                return Resolved{app->second, true};
            case Launchability::NotLaunchable:
                break;
            }
        }
        return std::nullopt;
    }

    const std::vector<DesktopFileDir>& dirs_;
    const Environment& environment_;
    std::unordered_map<std::string, std::optional<Resolved>> resolved_;
};

} // namespace

std::vector<std::string> typeWithParents(std::string_view type, const MimeDatabase& database) {
    std::vector<std::string> types{database.unalias(type)};
    for (std::size_t i = 0; i < types.size() && types.size() < maxTypes; ++i) {
        std::vector<std::string> next{database.unalias(types[i])};
        for (std::string& parent : database.parentsOf(next.front())) {
            next.push_back(std::move(parent));
        }
        for (std::string& candidate : next) {
            if (!contains(types, candidate) && types.size() < maxTypes) {
                types.push_back(std::move(candidate));
            }
        }
    }
    return types;
}

std::vector<std::string> applicationsForType(std::string_view type, const Environment& environment,
                                             const MimeDatabase& database) {
    // 1. The type and its ancestors, nearest first.
    const std::vector<std::string> types = typeWithParents(type, database);
    // 2. What every directory says about those types.
    const std::vector<DesktopFileDir> dirs = readDesktopFileDirs(environment, database, types);
    Resolver resolver(dirs, environment);

    // 3. The default: the first application of the defaults and associations, type by type.
    // A hidden one still counts here, as it does for the desktop's own default lookup.
    std::vector<std::string> listing;
    for (const std::string& id : collectIds(dirs, types, true)) {
        if (const std::optional<Resolved>& app = resolver.resolve(id)) {
            listing.push_back(app->path);
            break;
        }
    }
    // 4. Every application associated with the types that is not hidden, without the default.
    for (const std::string& id : collectIds(dirs, types, false)) {
        const std::optional<Resolved>& app = resolver.resolve(id);
        if (app && !app->hidden && !contains(listing, app->path)) {
            listing.push_back(app->path);
        }
    }
    return listing;
}

} // namespace orvane::xdg
