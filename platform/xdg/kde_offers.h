#pragma once

#include "platform/xdg/desktop/kde_desktop_entry.h"
#include "platform/xdg/desktop/mimeapps_list.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::xdg {

// An application as KDE's service registry keeps it: what its winning desktop file says.
struct KdeService {
    // A view of the ID as the registry keeps it, which outlives the service.
    std::string_view id;
    // Every type the file names, as written, with its preference (serviceTypeClaims).
    std::vector<ServiceTypeClaim> claims;
    // Shown in the session's desktops: one that is not offers nothing of its own, though a
    // list may still name it.
    bool shown = true;
    // Under Plasma 5, AllowDefault=false ranks an offer after those that allow it.
    bool allowDefault = true;
    // Under Plasma 5 only services of the service type "Application" are listed.
    bool application = true;
};

// One mimeapps.list as KDE's registry reads it; a desktop-specific one gives defaults only.
struct KdeListFile {
    std::string path;
    bool desktopSpecific = false;
    MimeAppsList groups;
};

// The MIME database as KDE's rules ask it.
struct KdeTypeGraph {
    // Every alias of each of the (canonical) types, one list per type.
    std::function<std::vector<std::vector<std::string>>(const std::vector<std::string>&)> aliases;
    // The direct parents of a canonical type, with the fallback parent where it has none.
    std::function<std::vector<std::string>(const std::string&)> parents;
};

// The parent a type without parents of its own takes: every other text/* type derives from
// text/plain, and every type but those of inode/, all/, fonts/, print/ and uri/ from
// application/octet-stream.
std::optional<std::string> fallbackParent(std::string_view type);

// Whether a [Removed Associations] line of key `key` counts for the canonical `type`: by the
// key as written, a type of mixed case by either case.
bool removalCountsFor(std::string_view key, std::string_view type);

// The block of a type's list an offer was first put in; offers of equal rank keep this order.
enum class OfferBlock { DesktopFile, List, Inherited };

// An application offered for the type asked about, with the key it is ranked by.
struct KdeOffer {
    std::size_t service = 0;
    // 0 for a direct offer; higher for one inherited from a parent type.
    int level = 0;
    bool allowDefault = true;
    int preference = 1;
    OfferBlock block = OfferBlock::DesktopFile;
    // Where the preference came from: the desktop file, a list's line, or the parent type;
    // only where the registry asks for it to be described.
    std::string origin;
};

// What the ranking is given: the services by index, the lists lowest priority first, and how
// a list's ID names a service.
struct KdeRegistry {
    std::vector<KdeService> services;
    std::vector<KdeListFile> lists;
    // Whether each offer's origin is told, as the account of a query wants it.
    bool describe = false;
    std::function<std::optional<std::size_t>(std::string_view id)> serviceOf;
};

// The types a ranking visits, found once by the query: the closure of the type asked about
// (kdeTypeClosure, the type first), and every alias of each of them.
struct KdeTypes {
    std::vector<std::string> closure;
    std::vector<std::vector<std::string>> aliases;
};

// Whether offer `a` ranks before `b`: a lower level, then (Plasma 5) AllowDefault, then a
// higher preference. Offers neither ranks before keep their blocks' order.
bool ranksBefore(const KdeOffer& a, const KdeOffer& b, KServiceGeneration generation);

// The offers for `type` (canonical), best first, as KDE's service registry ranks them: each
// service's own offers in order of desktop-file ID, then what the lists add and remove, then
// the parents' lists, stably sorted by level, AllowDefault (Plasma 5) and preference.
std::vector<KdeOffer> rankOffers(std::string_view type, const KdeRegistry& registry,
                                 const KdeTypeGraph& graph, KServiceGeneration generation);
// The same, of the types found already.
std::vector<KdeOffer> rankOffers(const KdeTypes& types, const KdeRegistry& registry,
                                 const KdeTypeGraph& graph, KServiceGeneration generation);

// The type, then its ancestors breadth first, each once, as the ranking visits them.
std::vector<std::string> kdeTypeClosure(std::string_view type, const KdeTypeGraph& graph);

} // namespace orvane::xdg
