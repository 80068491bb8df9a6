#include "platform/xdg/kde_offers.h"

#include "platform/ascii.h"
#include "platform/explanation.h"
#include "platform/name_set.h"
#include "platform/xdg/registry_limits.h"

#include <algorithm>
#include <numeric>

namespace orvane::xdg {
namespace {

using platform::explanation::quoted;

// What a type's list holds while it is built.
struct TypeOffers {
    std::vector<KdeOffer> offers;
    // By service: whether it is offered, and whether a list removed it for this type, which
    // its parents' lists then do not bring back.
    std::vector<bool> members;
    std::vector<bool> removed;
};

// A service already offered keeps its place and level, and the higher preference.
void addOffer(TypeOffers& list, KdeOffer offer) {
    if (!list.members[offer.service]) {
        list.members[offer.service] = true;
        list.offers.push_back(std::move(offer));
        return;
    }
    for (KdeOffer& present : list.offers) {
        if (present.service == offer.service && offer.preference > present.preference) {
            present.preference = offer.preference;
            present.origin = std::move(offer.origin);
        }
    }
}

void removeOffer(TypeOffers& list, std::size_t service) {
    list.removed[service] = true;
    list.members[service] = false;
    std::erase_if(list.offers,
                  [service](const KdeOffer& offer) { return offer.service == service; });
}

bool hasUppercase(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The types a ranking visits, by index: the closure's first, the type asked about at 0, then
// any parent the closure's cap left out, which has no list and no parents of its own.
struct TypeTable {
    std::vector<std::string> types;
    // The closure's types come first in `types`; the rest were left out of it.
    std::size_t closureSize = 0;
    // The direct parents of each of the closure's types, in the database's order.
    std::vector<std::vector<std::size_t>> parents;
    // By closure type: whether each closure type is it or one of its ancestors.
    std::vector<std::vector<bool>> ancestors;
    // The closure type of each name of the closure's types as files may write them.
    platform::NameMap<std::size_t> names;
    std::vector<TypeOffers> lists;

    [[nodiscard]] std::optional<std::size_t> typeNamed(std::string_view written) const {
        const auto found = names.find(written);
        return found == names.end() ? std::nullopt : std::optional<std::size_t>(found->second);
    }
};

TypeTable typeTable(const KdeTypes& types, const KdeTypeGraph& graph, std::size_t services) {
    const std::vector<std::string>& closure = types.closure;
    TypeTable table;
    table.types = closure;
    table.closureSize = closure.size();
    for (std::size_t i = 0; i < closure.size(); ++i) {
        table.names.try_emplace(closure[i], i);
    }
    const std::vector<std::vector<std::string>>& aliases = types.aliases;
    for (std::size_t i = 0; i < aliases.size() && i < closure.size(); ++i) {
        for (const std::string& alias : aliases[i]) {
            table.names.try_emplace(alias, i);
        }
    }
    table.parents.resize(closure.size());
    for (std::size_t i = 0; i < closure.size(); ++i) {
        for (const std::string& parent : graph.parents(closure[i])) {
            auto found = std::find(table.types.begin(), table.types.end(), parent);
            if (found == table.types.end()) {
                table.types.push_back(parent);
                found = table.types.end() - 1;
            }
            table.parents[i].push_back(static_cast<std::size_t>(found - table.types.begin()));
        }
    }
    table.ancestors.assign(closure.size(), std::vector<bool>(closure.size()));
    for (std::size_t i = 0; i < closure.size(); ++i) {
        std::vector<std::size_t> seen{i};
        table.ancestors[i][i] = true;
        for (std::size_t k = 0; k < seen.size(); ++k) {
            for (const std::size_t parent : table.parents[seen[k]]) {
                if (parent < closure.size() && !table.ancestors[i][parent]) {
                    table.ancestors[i][parent] = true;
                    seen.push_back(parent);
                }
            }
        }
    }
    table.lists.resize(closure.size());
    for (TypeOffers& list : table.lists) {
        list.members.resize(services);
        list.removed.resize(services);
    }
    return table;
}

// Each service's offers of its own, in order of desktop-file ID: a type is passed over where
// the service also names another type it derives from.
void addDesktopFileOffers(TypeTable& table, const KdeRegistry& registry,
                          KServiceGeneration generation) {
    std::vector<std::size_t> order(registry.services.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&registry](std::size_t a, std::size_t b) {
        return registry.services[a].id < registry.services[b].id;
    });
    const bool five = generation == KServiceGeneration::Five;
    // The closure type each claim names, where it names one.
    std::vector<std::optional<std::size_t>> types;
    for (const std::size_t index : order) {
        const KdeService& service = registry.services[index];
        if (!service.shown) {
            continue;
        }
        const std::vector<ServiceTypeClaim>& claims = service.claims;
        types.clear();
        for (const ServiceTypeClaim& claim : claims) {
            types.push_back(table.typeNamed(claim.type));
        }
        for (std::size_t i = 0; i < claims.size(); ++i) {
            if (!types[i]) {
                continue;
            }
            const std::size_t type = *types[i];
            const ServiceTypeClaim& claim = claims[i];
            const std::vector<bool>& bases = table.ancestors[type];
            // A scheme handler's made-up type derives from nothing a service could name.
            bool derived = false;
            const bool scheme = table.types[type].starts_with("x-scheme-handler/");
            for (std::size_t j = 0; j < claims.size() && !derived && !scheme; ++j) {
                derived = types[j] && claims[j].type != claim.type && *types[j] != type &&
                          bases[*types[j]];
            }
            if (derived) {
                continue;
            }
            addOffer(table.lists[type],
                     KdeOffer{.service = index,
                              .level = 0,
                              .allowDefault = !five || service.allowDefault,
                              .preference = five ? claim.preference : 1,
                              .block = OfferBlock::DesktopFile,
                              .origin = registry.describe ? "its MimeType" : ""});
        }
    }
}

// Sorted by key, as KDE's configuration gives a group's keys.
std::vector<const Association*> byKey(const std::vector<Association>& lines) {
    std::vector<const Association*> sorted;
    sorted.reserve(lines.size());
    for (const Association& line : lines) {
        sorted.push_back(&line);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Association* a, const Association* b) { return a->type < b->type; });
    return sorted;
}

void addListed(TypeTable& table, const KdeRegistry& registry, const KdeListFile& file,
               const std::vector<Association>& lines, std::string_view group, int base,
               KServiceGeneration generation) {
    for (const Association* line : byKey(lines)) {
        const std::optional<std::size_t> type = table.typeNamed(line->type);
        if (!type) {
            continue;
        }
        int preference = base;
        for (const std::string& id : line->ids) {
            const std::optional<std::size_t> service = registry.serviceOf(id);
            if (!service) {
                continue;
            }
            const bool allowDefault =
                generation == KServiceGeneration::Six || registry.services[*service].allowDefault;
            addOffer(table.lists[*type],
                     KdeOffer{.service = *service,
                              .level = 0,
                              .allowDefault = allowDefault,
                              .preference = preference,
                              .block = OfferBlock::List,
                              .origin = registry.describe
                                            ? quoted(file.path) + ", [" + std::string(group) +
                                                  "] " + quoted(line->type)
                                            : std::string()});
            --preference;
        }
    }
}

// A removal counts for the type its key names as written; a type of mixed case counts a key
// of either case.
void removeListed(TypeTable& table, const KdeRegistry& registry,
                  const std::vector<Association>& lines) {
    for (const Association* line : byKey(lines)) {
        for (std::size_t type = 0; type < table.closureSize; ++type) {
            if (!removalCountsFor(line->type, table.types[type])) {
                continue;
            }
            for (const std::string& id : line->ids) {
                if (const std::optional<std::size_t> service = registry.serviceOf(id)) {
                    removeOffer(table.lists[type], *service);
                }
            }
        }
    }
}

// Each list, lowest priority first, weighs 50 more than the one before it.
void applyLists(TypeTable& table, const KdeRegistry& registry, KServiceGeneration generation) {
    constexpr int firstBase = 1000;
    constexpr int step = 50;
    // Defaults count above what the same list adds.
    constexpr int defaultsBonus = 25;
    int base = firstBase;
    for (const KdeListFile& file : registry.lists) {
        const MimeAppsList& groups = file.groups;
        if (!file.desktopSpecific) {
            addListed(table, registry, file, groups.added, "Added Associations", base, generation);
            removeListed(table, registry, groups.removed);
            addListed(table, registry, file, groups.addedKde, "Added KDE Service Associations",
                      base, generation);
            removeListed(table, registry, groups.removedKde);
        }
        addListed(table, registry, file, groups.defaults, "Default Applications",
                  base + defaultsBonus, generation);
        base += step;
    }
}

// Copies each parent's whole list into its child's, parents first, less what was removed for
// the child. Under Plasma 5 every offer a type inherits takes one level, one past the depth at
// which the type is reached; under Plasma 6 one past the level it had in the parent.
void inheritOffers(TypeTable& table, KServiceGeneration generation, bool describe) {
    struct Frame {
        std::size_t type = 0;
        int level = 0;
        std::size_t next = 0;
        bool entered = false;
    };
    static const std::vector<std::size_t> none;
    const auto parentsOf = [&table](std::size_t of) -> const std::vector<std::size_t>& {
        return of < table.closureSize ? table.parents[of] : none;
    };
    std::vector<bool> visited(table.types.size());
    visited[0] = true;
    std::size_t visits = 1;
    std::vector<Frame> stack{Frame{0, 0}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const std::vector<std::size_t>& of = parentsOf(frame.type);
        if (frame.next == of.size()) {
            stack.pop_back();
            continue;
        }
        const std::size_t parent = of[frame.next];
        if (!frame.entered) {
            frame.entered = true;
            if (visits < maxTypes && !visited[parent]) {
                visited[parent] = true;
                ++visits;
                const int level = frame.level + 1;
                stack.push_back(Frame{parent, level});
                continue;
            }
        }
        frame.entered = false;
        ++frame.next;
        if (frame.type >= table.closureSize || parent >= table.closureSize ||
            parent == frame.type) {
            continue;
        }
        TypeOffers& child = table.lists[frame.type];
        const TypeOffers& from = table.lists[parent];
        for (std::size_t i = 0; i < from.offers.size(); ++i) {
            const KdeOffer& offer = from.offers[i];
            if (child.removed[offer.service]) {
                continue;
            }
            KdeOffer inherited{
                .service = offer.service,
                .level = generation == KServiceGeneration::Five ? frame.level + 1 : offer.level + 1,
                .allowDefault = offer.allowDefault,
                .preference = offer.preference,
                .block = OfferBlock::Inherited,
                .origin = describe
                              ? "inherited from " + table.types[parent] + " (" + offer.origin + ")"
                              : std::string()};
            addOffer(child, std::move(inherited));
        }
    }
}

} // namespace

bool removalCountsFor(std::string_view key, std::string_view type) {
    return key == type || (hasUppercase(type) && platform::equalsIgnoringAsciiCase(key, type));
}

std::optional<std::string> fallbackParent(std::string_view type) {
    const std::string_view group = type.substr(0, type.find('/'));
    if (group == "text" && type != "text/plain") {
        return "text/plain";
    }
    if (group != "inode" && group != "all" && group != "fonts" && group != "print" &&
        group != "uri" && type != "application/octet-stream") {
        return "application/octet-stream";
    }
    return std::nullopt;
}

std::vector<std::string> kdeTypeClosure(std::string_view type, const KdeTypeGraph& graph) {
    std::vector<std::string> closure{std::string(type)};
    platform::NameSet seen{std::string(type)};
    for (std::size_t i = 0; i < closure.size() && closure.size() < maxTypes; ++i) {
        for (std::string& parent : graph.parents(closure[i])) {
            if (closure.size() < maxTypes && seen.insert(parent).second) {
                closure.push_back(std::move(parent));
            }
        }
    }
    return closure;
}

std::vector<KdeOffer> rankOffers(std::string_view type, const KdeRegistry& registry,
                                 const KdeTypeGraph& graph, KServiceGeneration generation) {
    KdeTypes types{.closure = kdeTypeClosure(type, graph), .aliases = {}};
    types.aliases = graph.aliases(types.closure);
    return rankOffers(types, registry, graph, generation);
}

std::vector<KdeOffer> rankOffers(const KdeTypes& types, const KdeRegistry& registry,
                                 const KdeTypeGraph& graph, KServiceGeneration generation) {
    TypeTable table = typeTable(types, graph, registry.services.size());
    addDesktopFileOffers(table, registry, generation);
    applyLists(table, registry, generation);
    inheritOffers(table, generation, registry.describe);

    std::vector<KdeOffer> offers = std::move(table.lists[0].offers);
    const bool five = generation == KServiceGeneration::Five;
    if (five) {
        std::erase_if(offers, [&registry](const KdeOffer& offer) {
            return !registry.services[offer.service].application;
        });
    }
    std::stable_sort(offers.begin(), offers.end(),
                     [generation](const KdeOffer& a, const KdeOffer& b) {
                         return ranksBefore(a, b, generation);
                     });
    return offers;
}

bool ranksBefore(const KdeOffer& a, const KdeOffer& b, KServiceGeneration generation) {
    if (a.level != b.level) {
        return a.level < b.level;
    }
    if (generation == KServiceGeneration::Five && a.allowDefault != b.allowDefault) {
        return a.allowDefault;
    }
    return a.preference > b.preference;
}

} // namespace orvane::xdg
