#include "platform/xdg/kde_registry.h"

#include "platform/ascii.h"
#include "platform/explanation.h"
#include "platform/json.h"
#include "platform/name_set.h"
#include "platform/xdg/files/read_file.h"
#include "platform/xdg/kde_account.h"
#include "platform/xdg/kde_offers.h"
#include "platform/xdg/lexical_path.h"
#include "platform/xdg/listing_room.h"
#include "platform/xdg/query_arena.h"
#include "platform/xdg/registry_dir.h"
#include "platform/xdg/registry_limits.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <climits>
#include <cstdlib>
#include <memory_resource>
#include <sys/stat.h>
#include <tuple>

namespace orvane::xdg {
namespace {

namespace explanation = platform::explanation;

KServiceGeneration generationOf(AnswerRules rules) {
    return rules == AnswerRules::Kde5 ? KServiceGeneration::Five : KServiceGeneration::Six;
}

// Whether a name below `folder` on the way to `path` starts with '.', or a folder there is a
// link: KDE's registry passes over hidden names and does not enter linked folders, so their
// files stand for no ID. Only files in subfolders cost a look at the file system.
bool belowHiddenOrLinkedName(const std::string& folder, const std::string& path) {
    if (!path.starts_with(folder) || path.size() <= folder.size() + 1) {
        return false;
    }
    for (std::size_t at = folder.size(); at != std::string::npos; at = path.find('/', at + 1)) {
        if (at + 1 < path.size() && path[at + 1] == '.') {
            return true;
        }
    }
    std::size_t slash = path.find('/', folder.size() + 1);
    while (slash != std::string::npos) {
        struct stat info {};
        if (::lstat(path.substr(0, slash).c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
            return true;
        }
        slash = path.find('/', slash + 1);
    }
    return false;
}

// The name of the desktop file a list's ID stands for, as KDE's registry reads one: what
// follows its last '/', less ".desktop" or ".kdelnk".
std::string_view entryNameOf(std::string_view written) {
    std::string_view name = written.substr(written.rfind('/') + 1);
    for (const std::string_view suffix : {".desktop", ".kdelnk"}) {
        if (name.ends_with(suffix)) {
            name.remove_suffix(suffix.size());
            break;
        }
    }
    return name;
}

// The services of the query, found by ID as KDE's registry finds them.
class ServiceFinder {
  public:
    // Where `rejected` is given, each file that stands for no service is told there.
    ServiceFinder(const std::vector<RegistryDir>& dirs, DesktopFileStore& store,
                  const Environment& environment, const platform::NameSet& wanted,
                  std::vector<KdeRejected>* rejected)
        : dirs_(dirs), store_(store), environment_(environment), wanted_(wanted),
          rejected_(rejected), shapes_(shapesOf(wanted)),
          generation_(generationOf(environment.rules.rules)),
          exists_([&store](const std::string& path) { return store.exists(path); }) {}

    // The service of the ID: its file in the first folder where one is valid. A Hidden file
    // deletes the ID there and in every folder after it.
    std::optional<std::size_t> byId(std::string_view id) {
        if (const auto known = byId_.find(id); known != byId_.end()) {
            return known->second;
        }
        // The service keeps a view of the map's copy of its ID.
        const auto at = byId_
                            .emplace(std::piecewise_construct, std::forward_as_tuple(id),
                                     std::forward_as_tuple(std::nullopt))
                            .first;
        at->second = resolve(at->first);
        return at->second;
    }

    // The service a list's ID names: the ID, else the path of a winning file, else the name of
    // a desktop file without ".desktop", flat or in a subfolder.
    std::optional<std::size_t> named(std::string_view written) {
        return nameIn(
            written, [this](std::string_view id) { return byId(id); }, Listings::Walked);
    }

    // Whether `named(written)` may give a service found already. Where it may not, it gives one
    // no earlier look-up found, or none: a service that neither a folder's index nor a list's
    // addition or default offers, whose removal takes nothing away.
    [[nodiscard]] bool mayNameFound(std::string_view written) {
        const std::string_view name = entryNameOf(written);
        // A name written without ".desktop" may be found in a subfolder's listing.
        if (!written.starts_with('/') && !name.empty() && name.size() == written.size()) {
            return true;
        }
        const auto foundAlready = [this](std::string_view id) -> std::optional<std::size_t> {
            const auto known = byId_.find(id);
            return known != byId_.end() ? known->second : std::nullopt;
        };
        return nameIn(written, foundAlready, Listings::NotWalked).has_value();
    }

    // Room for `count` services, as many as the candidates.
    void expect(std::size_t count) {
        services_.reserve(count);
        paths_.reserve(count);
    }

    [[nodiscard]] const std::vector<KdeService>& services() const { return services_; }
    // The services found, given up: only their files' paths stay.
    std::vector<KdeService> takeServices() { return std::move(services_); }
    [[nodiscard]] std::string pathOf(std::size_t service) const {
        return std::string(paths_[service]);
    }

  private:
    // Whether a name is looked for in the folders' listings where nothing else finds it.
    enum class Listings { Walked, NotWalked };

    // named(), each ID looked up by `find`: byId, or the look-ups made so far.
    template <typename Find>
    std::optional<std::size_t> nameIn(std::string_view written, const Find& find,
                                      Listings listings) {
        if (std::optional<std::size_t> service = find(written)) {
            return service;
        }
        if (written.starts_with('/')) {
            // The path of a file that does not stand for its ID (a shadowed copy) names nothing.
            for (const RegistryDir& dir : dirs_) {
                if (!dir.holdsApplications || !written.starts_with(dir.path + "/")) {
                    continue;
                }
                std::string id(written.substr(dir.path.size() + 1));
                std::replace(id.begin(), id.end(), '/', '-');
                if (const std::optional<std::size_t> service = find(id);
                    service && paths_[*service] == written) {
                    return service;
                }
            }
            return std::nullopt;
        }
        const std::string_view name = entryNameOf(written);
        if (name.empty()) {
            return std::nullopt;
        }
        const std::string flat = std::string(name) + ".desktop";
        if (flat != written) {
            if (std::optional<std::size_t> service = find(flat)) {
                return service;
            }
        }
        // A file in a subfolder: among the services found already, else, for a name written
        // without ".desktop", as lists of other desktops write them, in the folders' listings.
        // Listing the folders for every ID a list names that is installed nowhere would cost
        // more than the rest of the query.
        const std::string suffix = "-" + flat;
        for (std::size_t i = 0; i < services_.size(); ++i) {
            if (services_[i].id.ends_with(suffix) && paths_[i].ends_with("/" + flat)) {
                return i;
            }
        }
        return listings == Listings::Walked && name.size() == written.size() ? bySubfolderName(name)
                                                                             : std::nullopt;
    }

    // The first ID, in byte order, of a desktop file named `name`.desktop in a subfolder of an
    // applications folder: each folder is listed for it once, within the walks' budget.
    std::optional<std::size_t> bySubfolderName(std::string_view name) {
        const std::string suffix = "-" + std::string(name) + ".desktop";
        for (std::size_t i = 0; i < dirs_.size(); ++i) {
            if (!dirs_[i].holdsApplications) {
                continue;
            }
            for (const FolderEntry& file : listingOf(i)) {
                const std::string path = file.pathIn(dirs_[i].path);
                if (file.id.ends_with(suffix) &&
                    std::string_view(path).substr(path.rfind('/') + 1) == suffix.substr(1)) {
                    if (std::optional<std::size_t> service = byId(file.id)) {
                        return service;
                    }
                }
            }
        }
        return std::nullopt;
    }

    // Every desktop file of folder `index` as its walk gives them, listed once; `complete`
    // tells whether the walk reached the folder's end within its budget.
    struct Listed {
        std::vector<FolderEntry> files;
        bool complete = false;
    };
    const Listed& listed(std::size_t index) {
        if (listings_.empty()) {
            listings_.resize(dirs_.size());
        }
        if (!listings_[index]) {
            FolderListing listing = desktopFilesBelow(dirs_[index].path, walks_);
            listings_[index] = Listed{std::move(listing.files), listing.complete};
        }
        return *listings_[index];
    }

    const std::vector<FolderEntry>& listingOf(std::size_t index) {
        return dirs_[index].listing ? *dirs_[index].listing : listed(index).files;
    }

    // The file of the ID in folder `index`. A folder asked for more IDs than a listing costs
    // is listed, and answers the rest from it.
    std::optional<std::string> locate(std::size_t index, std::string_view id) {
        const RegistryDir& dir = dirs_[index];
        if (const auto walked = dir.walkedFiles.find(id); walked != dir.walkedFiles.end()) {
            return walked->second;
        }
        if (lookups_.empty()) {
            lookups_.resize(dirs_.size());
        }
        const std::vector<FolderEntry>* files = dir.listing ? &*dir.listing : nullptr;
        if (files == nullptr && ++lookups_[index] > maxIdLookupsBeforeListing &&
            listed(index).complete) {
            files = &listed(index).files;
        }
        if (files != nullptr) {
            const FolderEntry* entry = entryOfId(*files, id);
            return entry == nullptr ? std::nullopt : std::optional(entry->pathIn(dir.path));
        }
        return findDesktopFile(dir.path, id, exists_, dir.nameFilter ? &*dir.nameFilter : nullptr);
    }

    std::optional<std::size_t> resolve(std::string_view id) {
        for (std::size_t index = 0; index < dirs_.size(); ++index) {
            const RegistryDir& dir = dirs_[index];
            if (!dir.holdsApplications) {
                continue;
            }
            const std::optional<std::string> path = locate(index, id);
            if (!path || belowHiddenOrLinkedName(dir.path, *path)) {
                continue;
            }
            const DesktopEntry* entry = store_.entry(*path);
            if (entry == nullptr) {
                continue;
            }
            const KdeEntryKeys& keys = entry->kde;
            if (kconfigBoolean(keys.hidden, false)) {
                if (rejected_ != nullptr) {
                    rejected_->push_back(KdeRejected{
                        *path, "it is Hidden, which deletes its ID in every later folder"});
                }
                return std::nullopt;
            }
            // Plasma 5 takes no application without an Exec line.
            const bool noExec = generation_ == KServiceGeneration::Five &&
                                isApplicationType(keys) && (!entry->exec || entry->exec->empty());
            if (!isServiceType(keys) || noExec || !store_.programsFound(*path, *entry)) {
                if (rejected_ != nullptr) {
                    const std::string failure = store_.failureOf(*path);
                    rejected_->push_back(KdeRejected{
                        *path, !isServiceType(keys) ? "its Type is neither Application nor Service"
                               : noExec             ? "it has no Exec line"
                                                    : failure});
                }
                continue;
            }
            // Only the names of the types searched count, and "Application", which every
            // service listed must name under Plasma 5.
            std::vector<ServiceTypeClaim> claims =
                serviceTypeClaims(keys, generation_,
                                  [this](std::string_view type) -> std::optional<std::string_view> {
                                      if (type.empty() || !shapes_.test(shapeOf(type))) {
                                          return std::nullopt;
                                      }
                                      if (type == "Application") {
                                          return "Application";
                                      }
                                      // The claim names the set's copy, which outlives the query's
                                      // services.
                                      const auto found = wanted_.find(type);
                                      return found == wanted_.end()
                                                 ? std::nullopt
                                                 : std::optional<std::string_view>(*found);
                                  });
            const bool application =
                std::any_of(claims.begin(), claims.end(), [](const ServiceTypeClaim& claim) {
                    return claim.type == "Application";
                });
            services_.push_back(KdeService{
                .id = id,
                .claims = std::move(claims),
                .shown = shownInDesktops(keys, environment_.sessionDesktops),
                .allowDefault = allowsDefault(keys),
                .application = application,
            });
            paths_.emplace_back(std::string_view(*path));
            return services_.size() - 1;
        }
        return std::nullopt;
    }

    const std::vector<RegistryDir>& dirs_;
    DesktopFileStore& store_;
    const Environment& environment_;
    const platform::NameSet& wanted_;
    std::vector<KdeRejected>* rejected_;
    // The length and last byte of each name wanted and of "Application": nearly every type a
    // long MimeType line names is ruled out by them before it is hashed, where many share a
    // length alone with a name wanted.
    static constexpr std::size_t shapeBits = 64;
    static std::size_t shapeOf(std::string_view name) {
        return (name.size() % shapeBits) * shapeBits +
               static_cast<unsigned char>(name.back()) % shapeBits;
    }
    std::bitset<shapeBits * shapeBits> shapes_;
    static std::bitset<shapeBits * shapeBits> shapesOf(const platform::NameSet& names) {
        std::bitset<shapeBits * shapeBits> shapes;
        shapes.set(shapeOf("Application"));
        for (const std::string& name : names) {
            if (!name.empty()) {
                shapes.set(shapeOf(name));
            }
        }
        return shapes;
    }
    KServiceGeneration generation_;
    ExistsAt exists_;
    // What the query looks up and keeps to its end, in the store's arena.
    ArenaNameMap<std::optional<std::size_t>> byId_{store_.arena()};
    std::vector<std::optional<Listed>> listings_;
    std::vector<std::size_t> lookups_;
    WalkBudget walks_ = queryWalkBudget();
    std::vector<KdeService> services_;
    std::pmr::vector<std::pmr::string> paths_{store_.arena()};
};

// The mimeapps.list files KDE's registry reads, lowest priority first: in each config
// folder, then each data folder's applications/, the session's desktop-specific lists, then
// mimeapps.list; each file once (under Plasma 6, once by the file it resolves to).
std::vector<KdeListFile> readLists(const Environment& environment, const platform::NameSet& wanted,
                                   std::vector<KdeListRead>* reads) {
    std::vector<std::string> folders = environment.configDirs;
    for (const std::string& data : environment.dataDirs) {
        folders.push_back(joinPath(data, "applications"));
    }
    std::vector<std::string> names;
    for (const std::string& desktop : environment.desktops) {
        names.push_back(desktop + "-mimeapps.list");
    }
    names.emplace_back("mimeapps.list");
    const bool byResolvedPath = environment.rules.rules == AnswerRules::Kde6;
    IdBudget budget{maxListedIds, maxListedIdBytes};
    platform::NameSet seen;
    std::vector<KdeListFile> lists;
    for (const std::string& folder : folders) {
        for (const std::string& name : names) {
            std::string path = folder;
            path += '/';
            path += name;
            std::optional<FileText> text = readListFile(path);
            if (!text) {
                continue;
            }
            std::string key = path;
            if (byResolvedPath) {
                if (char* resolved = ::realpath(path.c_str(), nullptr)) {
                    key = resolved;
                    std::free(resolved);
                }
            }
            if (!seen.insert(key).second) {
                continue;
            }
            std::optional<MimeAppsList> groups =
                readMimeAppsList(text->view(), ListKind::KdeMimeApps, wanted, budget);
            if (reads != nullptr) {
                reads->push_back(KdeListRead{path, groups.has_value()});
            }
            if (groups) {
                lists.push_back(
                    KdeListFile{std::move(path), name != "mimeapps.list", std::move(*groups)});
            }
        }
    }
    std::reverse(lists.begin(), lists.end());
    return lists;
}

// An ID that a folder's index gives a type searched, in the order found; an ID given for
// several types comes once for each.
struct Candidate {
    std::string_view id;
    std::string_view type;
};

// Whether a list's ID, as ServiceFinder::named reads it, may name the desktop file of ID `id`:
// the same name, flat or at the end of a subfolder's ID.
bool mayName(std::string_view written, std::string_view id) {
    const std::string_view name = entryNameOf(written);
    if (written == id || !id.ends_with(".desktop")) {
        return true;
    }
    const std::string_view stem = id.substr(0, id.size() - std::string_view(".desktop").size());
    return stem == name || (stem.ends_with(name) && stem.size() > name.size() &&
                            stem[stem.size() - name.size() - 1] == '-');
}

// The candidates no listing can hold, whose files need not be read, sorted: the lists remove
// each, by its ID as written, for every type it is indexed for, and no list's addition or
// default may name it again. A type's list then holds it neither of its own nor from a parent.
std::vector<std::string_view> takenAwayForGood(const std::vector<Candidate>& candidates,
                                               const std::vector<KdeListFile>& lists) {
    std::vector<const Association*> removals;
    std::vector<std::string_view> named;
    for (const KdeListFile& file : lists) {
        for (const std::vector<Association>* group :
             {&file.groups.added, &file.groups.addedKde, &file.groups.defaults}) {
            for (const Association& line : *group) {
                named.insert(named.end(), line.ids.begin(), line.ids.end());
            }
        }
        // A desktop's own list gives defaults only.
        if (!file.desktopSpecific) {
            for (const std::vector<Association>* group :
                 {&file.groups.removed, &file.groups.removedKde}) {
                for (const Association& line : *group) {
                    removals.push_back(&line);
                }
            }
        }
    }
    if (removals.empty()) {
        return {};
    }
    // Each candidate, and whether a removal counts for it.
    std::vector<std::pair<std::string_view, bool>> removed;
    removed.reserve(candidates.size());
    for (const Candidate& candidate : candidates) {
        removed.emplace_back(
            candidate.id,
            std::any_of(removals.begin(), removals.end(), [&](const Association* line) {
                return removalCountsFor(line->type, candidate.type) &&
                       std::find(line->ids.begin(), line->ids.end(), candidate.id) !=
                           line->ids.end();
            }));
    }
    std::sort(removed.begin(), removed.end());
    std::vector<std::string_view> takenAway;
    for (std::size_t i = 0; i < removed.size();) {
        const std::string_view id = removed[i].first;
        // Sorted, false before true: the ID's first entry tells whether all are removed.
        const bool everywhere = removed[i].second;
        while (i < removed.size() && removed[i].first == id) {
            ++i;
        }
        if (everywhere && std::none_of(named.begin(), named.end(), [id](std::string_view written) {
                return mayName(written, id);
            })) {
            takenAway.push_back(id);
        }
    }
    return takenAway;
}

} // namespace

std::vector<std::string> kdeApplicationsForType(std::string_view type,
                                                const Environment& environment,
                                                const MimeDatabase& database,
                                                DesktopFileStore& store) {
    const KServiceGeneration generation = generationOf(environment.rules.rules);
    const std::string canonicalType = database.unalias(type);
    // The parents of each type, asked of the database once.
    platform::NameMap<std::vector<std::string>> asked;
    // A scheme handler's type exists only where a valid desktop file declares it; named only
    // in a list, it inherits nothing.
    const bool scheme = canonicalType.starts_with("x-scheme-handler/");
    bool schemeDeclared = true;
    KdeTypeGraph graph{
        .aliases = [&database](
                       const std::vector<std::string>& types) { return database.aliasesOf(types); },
        .parents =
            [&database, &asked, &canonicalType, &schemeDeclared](const std::string& of) {
                if (of == canonicalType && !schemeDeclared) {
                    return std::vector<std::string>();
                }
                if (const auto known = asked.find(of); known != asked.end()) {
                    return known->second;
                }
                std::vector<std::string> parents;
                for (std::string& parent : database.parentsOf(of)) {
                    std::string canonical = database.unalias(parent);
                    if (std::find(parents.begin(), parents.end(), canonical) == parents.end()) {
                        parents.push_back(std::move(canonical));
                    }
                }
                if (parents.empty()) {
                    if (std::optional<std::string> fallback = fallbackParent(of)) {
                        parents.push_back(std::move(*fallback));
                    }
                }
                return asked.emplace(of, std::move(parents)).first->second;
            },
    };
    // KDE's registry keeps the types of the database's XML files (mime/<type>.xml, named in
    // lower case), and knows no other, but for the scheme handlers it makes up.
    const std::string xmlName = "mime/" + platform::asciiLowercase(canonicalType) + ".xml";
    const bool inTable =
        scheme || std::any_of(environment.dataDirs.begin(), environment.dataDirs.end(),
                              [&xmlName](const std::string& data) {
                                  struct stat info {};
                                  return ::stat(joinPath(data, xmlName).c_str(), &info) == 0;
                              });
    // What the account tells, kept only while one is written.
    std::optional<KdeRecord> record;
    if (explanation::wanted()) {
        record.emplace();
        record->generation = generation;
        record->type = canonicalType;
    }
    if (!inTable) {
        if (record) {
            record->missingXml = xmlName;
            explainKdeApplications(*record);
        }
        return {};
    }
    // 1. The type and its ancestors, with the fallback parents.
    KdeTypes types{.closure = kdeTypeClosure(canonicalType, graph), .aliases = {}};
    const std::vector<std::string>& closure = types.closure;
    if (record) {
        record->closure = closure;
    }
    // Every name of the types as files may write them.
    types.aliases = database.aliasesOf(closure);
    const std::vector<std::vector<std::string>>& aliases = types.aliases;
    platform::NameSet wanted(closure.begin(), closure.end());
    for (const std::vector<std::string>& names : aliases) {
        wanted.insert(names.begin(), names.end());
    }
    for (const std::string& each : closure) {
        wanted.insert(platform::asciiLowercase(each));
    }
    // 2. The candidates: every ID a folder's cache, or its desktop files, gives those types.
    // The lists are read below, by KDE's rules.
    const std::vector<RegistryDir> dirs =
        readRegistryDirs(environment, database, closure, store, &wanted, DirLists::Skipped);
    std::vector<Candidate> candidates;
    for (const RegistryDir& dir : dirs) {
        if (!dir.holdsApplications) {
            continue;
        }
        for (const std::string& each : closure) {
            if (const auto said = dir.associations.find(each); said != dir.associations.end()) {
                for (const std::string& id : said->second.additions.ids()) {
                    candidates.push_back(Candidate{id, each});
                }
            }
        }
    }
    // 3. The lists.
    std::vector<KdeListFile> lists =
        readLists(environment, wanted, record ? &record->lists : nullptr);
    // A scheme handler's type is made by any file that declares it, removed or not.
    const std::vector<std::string_view> takenAway =
        scheme ? std::vector<std::string_view>() : takenAwayForGood(candidates, lists);
    ServiceFinder finder(dirs, store, environment, wanted, record ? &record->rejected : nullptr);
    finder.expect(candidates.size());
    for (const Candidate& candidate : candidates) {
        if (!std::binary_search(takenAway.begin(), takenAway.end(), candidate.id)) {
            (void)finder.byId(candidate.id);
        }
    }
    if (scheme) {
        const std::vector<KdeService>& found = finder.services();
        schemeDeclared =
            std::any_of(found.begin(), found.end(), [&canonicalType](const KdeService& service) {
                return service.shown &&
                       std::any_of(service.claims.begin(), service.claims.end(),
                                   [&canonicalType](const ServiceTypeClaim& claim) {
                                       return claim.type == canonicalType;
                                   });
            });
    }
    // What the lists add and make defaults is found first; then what they remove, where it may
    // be something offered.
    platform::NameMap<std::optional<std::size_t>> named;
    for (const bool removals : {false, true}) {
        for (const KdeListFile& file : lists) {
            const MimeAppsList& groups = file.groups;
            using Groups = std::array<const std::vector<Association>*, 3>;
            const Groups all = removals ? Groups{&groups.removed, &groups.removedKde, nullptr}
                                        : Groups{&groups.added, &groups.addedKde, &groups.defaults};
            for (const std::vector<Association>* group : all) {
                if (group == nullptr) {
                    continue;
                }
                for (const Association& line : *group) {
                    for (const std::string& id : line.ids) {
                        if (!named.contains(id) && (!removals || finder.mayNameFound(id))) {
                            named.emplace(id, finder.named(id));
                        }
                    }
                }
            }
        }
    }
    // 4. The ranking.
    const KdeRegistry registry{
        .services = finder.takeServices(),
        .lists = std::move(lists),
        .describe = explanation::wanted(),
        .serviceOf = [&named](std::string_view id) -> std::optional<std::size_t> {
            const auto found = named.find(id);
            return found == named.end() ? std::nullopt : found->second;
        },
    };
    const std::vector<KdeOffer> offers = rankOffers(types, registry, graph, generation);
    std::vector<std::string> listing;
    ListingRoom room(store);
    for (const KdeOffer& offer : offers) {
        const std::string path = finder.pathOf(offer.service);
        if (!room.admit(listing, path)) {
            explanation::capReached(ORVANE_LIMIT_NAME(maxListingBytes),
                                    "the applications after the " + std::to_string(listing.size()) +
                                        " listed are left out");
            if (record) {
                record->listingFull = true;
            }
            break;
        }
        if (record) {
            record->listed.push_back(
                KdeListed{std::string(registry.services[offer.service].id), path, offer});
        }
        listing.push_back(path);
    }
    if (record) {
        explainKdeApplications(*record);
    }
    return listing;
}

} // namespace orvane::xdg
