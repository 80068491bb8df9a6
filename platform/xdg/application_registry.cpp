#include "platform/xdg/application_registry.h"

#include "platform/explanation.h"
#include "platform/json.h"
#include "platform/name_set.h"
#include "platform/xdg/application_account.h"
#include "platform/xdg/listing_room.h"
#include "platform/xdg/query_arena.h"
#include "platform/xdg/registry_dir.h"
#include "platform/xdg/registry_limits.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace orvane::xdg {
namespace {

// Whether a folder of these names may hold the ID: as a file of its own, or below a folder
// that one of its '-'s may end.
bool mayHoldId(const NameFilter& known, std::string_view id) {
    if (known.mayHold(id)) {
        return true;
    }
    for (std::size_t dash = id.find('-'); dash != std::string_view::npos;
         dash = id.find('-', dash + 1)) {
        if (known.mayHold(id.substr(0, dash))) {
            return true;
        }
    }
    return false;
}

// Where each ID stands in each directory that holds applications, looked up once.
class IdLocator {
  public:
    IdLocator(const std::vector<RegistryDir>& dirs, DesktopFileStore& store)
        : dirs_(dirs), exists_([&store](const std::string& path) { return store.exists(path); }),
          listings_(dirs.size()) {
        found_.reserve(dirs.size());
        for (std::size_t i = 0; i < dirs.size(); ++i) {
            found_.emplace_back(store.arena());
        }
        for (std::size_t i = 0; i < dirs.size(); ++i) {
            if (dirs[i].holdsApplications) {
                applicationDirs_.push_back(i);
            }
        }
    }

    // The file of the ID in directory `index`; nothing for a config directory. Only the
    // look-ups made are kept: a registry of many config directories names many IDs.
    const std::optional<std::string>& find(std::size_t index, std::string_view id) {
        static const std::optional<std::string> none;
        if (!dirs_[index].holdsApplications) {
            return none;
        }
        const auto walked = dirs_[index].walkedFiles.find(id);
        if (walked != dirs_[index].walkedFiles.end()) {
            return walked->second;
        }
        const std::optional<NameFilter>& known = dirs_[index].nameFilter;
        // Where the folder's names say the ID cannot be there, that is answered without a
        // look-up, and not kept either: most IDs a hostile list names are nowhere.
        if (known && !mayHoldId(*known, id)) {
            return none;
        }
        auto lookup = found_[index].find(id);
        if (lookup != found_[index].end()) {
            return lookup->second;
        }
        std::optional<std::string> file;
        if (const std::vector<FolderEntry>* listed = listing(index)) {
            // A folder listed whole answers without a look-up, and keeps only what it finds.
            const FolderEntry* entry = entryOfId(*listed, id);
            if (entry == nullptr) {
                return none;
            }
            file = entry->pathIn(dirs_[index].path);
        } else {
            file = findDesktopFile(dirs_[index].path, id, exists_, known ? &*known : nullptr);
        }
        // An ID that is nowhere is remembered while there is room for it: a hostile list names
        // thousands, in each of many folders.
        const std::size_t cost = id.size() + keptIdCost;
        if (!file && cost > nonesLeft_) {
            return none;
        }
        nonesLeft_ -= file ? 0 : cost;
        return found_[index].emplace(id, std::move(file)).first->second;
    }

    // The file of the ID in directory `index` as far as the look-ups made so far tell it,
    // making none: for the account of a query, which must not look up what the query did not.
    [[nodiscard]] std::optional<std::string> known(std::size_t index, std::string_view id) const {
        if (const auto walked = dirs_[index].walkedFiles.find(id);
            walked != dirs_[index].walkedFiles.end()) {
            return walked->second;
        }
        if (const auto lookup = found_[index].find(id); lookup != found_[index].end()) {
            return lookup->second;
        }
        return std::nullopt;
    }

    // The directories that hold applications, in order: only they have files of IDs.
    [[nodiscard]] const std::vector<std::size_t>& applicationDirs() const {
        return applicationDirs_;
    }

    // The first directory before `index` that has an entry of this ID: then that directory's
    // file decides for it, and later directories' word on it is ignored.
    std::optional<std::size_t> maskedBy(std::size_t index, std::string_view id) {
        for (const std::size_t i : applicationDirs_) {
            if (i >= index) {
                break;
            }
            if (find(i, id)) {
                return i;
            }
        }
        return std::nullopt;
    }

  private:
    struct Listing {
        std::size_t lookups = 0;
        bool tried = false;
        bool complete = false;
        std::vector<FolderEntry> files;
    };

    // The listing of directory `index`, once it has been asked for more IDs than a listing
    // costs; nothing before, or where the walk could not list it whole.
    const std::vector<FolderEntry>* listing(std::size_t index) {
        if (dirs_[index].listing) {
            return &*dirs_[index].listing;
        }
        Listing& listing = listings_[index];
        if (!listing.tried && ++listing.lookups > maxIdLookupsBeforeListing) {
            listing.tried = true;
            FolderListing listed = desktopFilesBelow(dirs_[index].path, budget_);
            listing.complete = listed.complete;
            if (listing.complete) {
                listing.files = std::move(listed.files);
            }
        }
        return listing.complete ? &listing.files : nullptr;
    }

    const std::vector<RegistryDir>& dirs_;
    // Looking an ID's file up by reading it leaves it read for the registry's judgement.
    ExistsAt exists_;
    std::vector<std::size_t> applicationDirs_;
    // Their nodes and keys in the store's arena.
    std::vector<ArenaNameMap<std::optional<std::string>>> found_;
    std::vector<Listing> listings_;
    WalkBudget budget_ = queryWalkBudget();
    // What an ID remembered costs besides its bytes, and the bytes left for those found
    // nowhere.
    static constexpr std::size_t keptIdCost = 96;
    std::size_t nonesLeft_ = maxRememberedAbsentIdBytes;
};

// IDs in order, each once: views of the directories' lists, which outlive the listing.
struct IdSequence {
    std::vector<Candidate> ids;
    std::unordered_set<std::string_view> members;

    void add(const Candidate& candidate) {
        if (members.insert(candidate.id).second) {
            ids.push_back(candidate);
        }
    }
};

// Whether the IDs of a type begin with the defaults the directories name for it.
enum class Defaults { First, Left };

// The desktop-file IDs for the types in order: for each type, optionally the defaults every
// directory names for it, then each directory's associations, skipping IDs already listed
// and IDs removed by that directory or an earlier one. Where `passed` is given, each
// association that did not count is handed over there.
std::vector<Candidate> collectIds(const std::vector<RegistryDir>& dirs, IdLocator& locator,
                                  const std::vector<std::string>& types, Defaults defaults,
                                  std::vector<PassedOver>* passed = nullptr) {
    IdSequence candidates;
    // Each ID removed, with the list whose removal counted.
    std::unordered_map<std::string_view, Removal> blocked;
    for (std::uint32_t t = 0; t < types.size(); ++t) {
        const std::string& type = types[t];
        if (defaults == Defaults::First) {
            for (std::uint32_t j = 0; j < dirs.size(); ++j) {
                const auto lists = dirs[j].associations.find(type);
                if (lists != dirs[j].associations.end()) {
                    for (const std::string& id : lists->second.defaults.ids()) {
                        candidates.add(Candidate{id, j, t, ListGroup::Defaults});
                    }
                }
            }
        }
        for (std::uint32_t j = 0; j < dirs.size(); ++j) {
            const auto lists = dirs[j].associations.find(type);
            if (lists == dirs[j].associations.end()) {
                continue;
            }
            const auto stillCounts = [&](const std::string& id, ListGroup group) {
                if (candidates.members.contains(id)) {
                    return false;
                }
                const Candidate here{id, j, t, group};
                if (const auto removal = blocked.find(id); removal != blocked.end()) {
                    if (passed != nullptr && group == ListGroup::Additions) {
                        passed->push_back({here, removal->second, std::nullopt});
                    }
                    return false;
                }
                if (const std::optional<std::size_t> earlier = locator.maskedBy(j, id)) {
                    if (passed != nullptr && group == ListGroup::Additions) {
                        passed->push_back(
                            {here, std::nullopt, static_cast<std::uint32_t>(*earlier)});
                    }
                    return false;
                }
                return true;
            };
            for (const std::string& id : lists->second.additions.ids()) {
                if (stillCounts(id, ListGroup::Additions)) {
                    candidates.add(Candidate{id, j, t, ListGroup::Additions});
                }
            }
            for (const std::string& id : lists->second.removals.ids()) {
                if (stillCounts(id, ListGroup::Removals)) {
                    blocked.emplace(id, Removal{j, t});
                }
            }
        }
    }
    return std::move(candidates.ids);
}

// The file an ID stands for, and whether it asks to be treated as deleted.
struct Resolved {
    std::string path;
    bool hidden = false;
};

// The first directory whose file of that ID is an application that could run here; one that
// could not leaves the choice to later directories.
std::optional<Resolved> resolve(IdLocator& locator, DesktopFileStore& store, std::string_view id) {
    for (const std::size_t i : locator.applicationDirs()) {
        const std::optional<std::string>& path = locator.find(i, id);
        if (!path) {
            continue;
        }
        switch (store.launchability(*path)) {
        case Launchability::Launchable:
            return Resolved{*path, false};
        case Launchability::Hidden:
            return Resolved{*path, true};
        case Launchability::NotLaunchable:
            break;
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> typeWithParents(std::string_view type, const MimeDatabase& database) {
    std::vector<std::string> types{database.unalias(type)};
    platform::NameSet seen{types.front()};
    for (std::size_t i = 0; i < types.size() && types.size() < maxTypes; ++i) {
        std::vector<std::string> next{database.unalias(types[i])};
        for (std::string& parent : database.parentsOf(next.front())) {
            next.push_back(std::move(parent));
        }
        for (std::string& candidate : next) {
            if (types.size() < maxTypes && seen.insert(candidate).second) {
                types.push_back(std::move(candidate));
            }
        }
    }
    if (types.size() == maxTypes) {
        platform::explanation::capReached(ORVANE_LIMIT_NAME(maxTypes),
                                          "the parents past it are not searched");
    }
    return types;
}

std::vector<std::string> applicationsForType(std::string_view type, const Environment& environment,
                                             const MimeDatabase& database,
                                             DesktopFileStore& store) {
    // What was decided and why, where an account is written.
    std::optional<ApplicationRecord> record;
    if (platform::explanation::wanted()) {
        record.emplace();
    }
    // 1. The type and its ancestors, nearest first.
    const std::vector<std::string> types = typeWithParents(type, database);
    // 2. What every directory says about those types.
    const std::vector<RegistryDir> dirs = readRegistryDirs(environment, database, types, store);
    IdLocator locator(dirs, store);

    // 3. The default: the first application of the defaults and associations, type by type.
    // A hidden one still counts here, as it does for g_app_info_get_default_for_type.
    std::vector<std::string> listing;
    platform::NameSet listed;
    ListingRoom room(store);
    const std::vector<Candidate> defaults = collectIds(dirs, locator, types, Defaults::First);
    for (auto candidate = defaults.begin(); candidate != defaults.end(); ++candidate) {
        std::optional<Resolved> app = resolve(locator, store, candidate->id);
        if (record) {
            record->tried.push_back(
                {*candidate, app ? Outcome::Default : Outcome::NotDefault, app ? app->path : ""});
        }
        if (app) {
            if (record) {
                std::copy_if(std::next(candidate), defaults.end(),
                             std::back_inserter(record->defaultsNotTried), [&](const Candidate& c) {
                                 return c.group == ListGroup::Defaults &&
                                        c.typeIndex > candidate->typeIndex;
                             });
            }
            (void)room.admit(listing, app->path);
            listed.insert(app->path);
            listing.push_back(std::move(app->path));
            break;
        }
    }
    // 4. Every application associated with the types that is not hidden, without the default,
    // as long as the listing has room for it.
    std::vector<PassedOver>* passed = record ? &record->passed : nullptr;
    for (const Candidate& candidate : collectIds(dirs, locator, types, Defaults::Left, passed)) {
        std::optional<Resolved> app = resolve(locator, store, candidate.id);
        if (!app || app->hidden || listed.contains(app->path)) {
            if (record && (!app || app->hidden)) {
                record->tried.push_back(
                    {candidate, app ? Outcome::Hidden : Outcome::Unresolved, app ? app->path : ""});
            }
            continue;
        }
        if (!room.admit(listing, app->path)) {
            if (record) {
                record->listingFull = true;
            }
            break;
        }
        if (record) {
            record->tried.push_back({candidate, Outcome::Listed, app->path});
        }
        listed.insert(app->path);
        listing.push_back(std::move(app->path));
    }
    if (record) {
        record->types = types;
        record->listed = listing.size();
        explainTypesSearched(types);
        explainRegistryDirs(dirs);
        explainApplications(
            *record, dirs,
            [&locator](std::size_t dirIndex, std::string_view id) {
                return locator.known(dirIndex, id);
            },
            store);
    }
    return listing;
}

} // namespace orvane::xdg
