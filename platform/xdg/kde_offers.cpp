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

class OfferTable {
  public:
    OfferTable(const std::vector<std::string>& types, std::size_t services) {
        for (const std::string& type : types) {
            TypeOffers& list = table_[type];
            list.members.resize(services);
            list.removed.resize(services);
        }
    }

    TypeOffers* find(std::string_view type) {
        const auto found = table_.find(type);
        return found == table_.end() ? nullptr : &found->second;
    }

    // A service already offered keeps its place and level, and the higher preference.
    static void add(TypeOffers& list, KdeOffer offer) {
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

    static void remove(TypeOffers& list, std::size_t service) {
        list.removed[service] = true;
        list.members[service] = false;
        std::erase_if(list.offers,
                      [service](const KdeOffer& offer) { return offer.service == service; });
    }

  private:
    platform::NameMap<TypeOffers> table_;
};

bool hasUppercase(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The parents of each type of the closure, asked once.
using ParentMap = platform::NameMap<std::vector<std::string>>;

ParentMap parentsOfClosure(const std::vector<std::string>& closure, const KdeTypeGraph& graph) {
    ParentMap parents;
    for (const std::string& type : closure) {
        parents.emplace(type, graph.parents(type));
    }
    return parents;
}

// Each type of the closure with itself and every ancestor of it within the closure: a few
// types each, looked through in turn.
using Ancestors = platform::NameMap<std::vector<std::string_view>>;

Ancestors ancestorsOfClosure(const std::vector<std::string>& closure, const ParentMap& parents) {
    Ancestors ancestors;
    for (const std::string& type : closure) {
        std::vector<std::string_view> seen{type};
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const auto found = parents.find(seen[i]);
            if (found == parents.end()) {
                continue;
            }
            for (const std::string& parent : found->second) {
                if (std::find(seen.begin(), seen.end(), parent) == seen.end()) {
                    seen.emplace_back(parent);
                }
            }
        }
        ancestors.emplace(type, std::move(seen));
    }
    return ancestors;
}

// The canonical type of each name of the closure's types, as files may write them: a name not
// here names no type of the closure, nor an ancestor of one.
using Names = platform::NameMap<std::string>;

Names namesOfClosure(const std::vector<std::string>& closure, const KdeTypeGraph& graph) {
    Names names;
    for (const std::string& type : closure) {
        names.emplace(type, type);
    }
    const std::vector<std::vector<std::string>> aliases = graph.aliases(closure);
    for (std::size_t i = 0; i < aliases.size() && i < closure.size(); ++i) {
        for (const std::string& alias : aliases[i]) {
            names.try_emplace(alias, closure[i]);
        }
    }
    return names;
}

const std::string* canonicalIn(const Names& names, std::string_view written) {
    const auto found = names.find(written);
    return found == names.end() ? nullptr : &found->second;
}

// Each service's offers of its own, in order of desktop-file ID: a type is passed over where
// the service also names another type it derives from.
void addDesktopFileOffers(OfferTable& table, const KdeRegistry& registry, const Names& names,
                          const Ancestors& ancestors, KServiceGeneration generation) {
    std::vector<std::size_t> order(registry.services.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&registry](std::size_t a, std::size_t b) {
        return registry.services[a].id < registry.services[b].id;
    });
    const bool five = generation == KServiceGeneration::Five;
    for (const std::size_t index : order) {
        const KdeService& service = registry.services[index];
        if (!service.shown) {
            continue;
        }
        const std::vector<ServiceTypeClaim>& claims = service.claims;
        std::vector<const std::string*> types(claims.size());
        for (std::size_t i = 0; i < claims.size(); ++i) {
            types[i] = canonicalIn(names, claims[i].type);
        }
        for (std::size_t i = 0; i < claims.size(); ++i) {
            TypeOffers* list = types[i] != nullptr ? table.find(*types[i]) : nullptr;
            if (list == nullptr) {
                continue;
            }
            const ServiceTypeClaim& claim = claims[i];
            const std::vector<std::string_view>& bases = ancestors.find(*types[i])->second;
            // A scheme handler's made-up type derives from nothing a service could name.
            bool derived = false;
            const bool scheme = types[i]->starts_with("x-scheme-handler/");
            for (std::size_t j = 0; j < claims.size() && !derived && !scheme; ++j) {
                derived = types[j] != nullptr && claims[j].type != claim.type &&
                          *types[j] != *types[i] &&
                          std::find(bases.begin(), bases.end(), *types[j]) != bases.end();
            }
            if (derived) {
                continue;
            }
            OfferTable::add(*list, KdeOffer{.service = index,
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

void addListed(OfferTable& table, const KdeRegistry& registry, const Names& names,
               const KdeListFile& file, const std::vector<Association>& lines,
               std::string_view group, int base, KServiceGeneration generation) {
    for (const Association* line : byKey(lines)) {
        const std::string* type = canonicalIn(names, line->type);
        TypeOffers* list = type != nullptr ? table.find(*type) : nullptr;
        if (list == nullptr) {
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
            OfferTable::add(*list,
                            KdeOffer{.service = *service,
                                     .level = 0,
                                     .allowDefault = allowDefault,
                                     .preference = preference,
                                     .block = OfferBlock::List,
                                     .origin = registry.describe ? quoted(file.path) + ", [" +
                                                                       std::string(group) + "] " +
                                                                       quoted(line->type)
                                                                 : std::string()});
            --preference;
        }
    }
}

// A removal counts for the type its key names as written; a type of mixed case counts a key
// of either case.
void removeListed(OfferTable& table, const KdeRegistry& registry,
                  const std::vector<std::string>& closure, const std::vector<Association>& lines) {
    for (const Association* line : byKey(lines)) {
        for (const std::string& type : closure) {
            if (!removalCountsFor(line->type, type)) {
                continue;
            }
            TypeOffers* list = table.find(type);
            for (const std::string& id : line->ids) {
                if (const std::optional<std::size_t> service = registry.serviceOf(id)) {
                    OfferTable::remove(*list, *service);
                }
            }
        }
    }
}

// Each list, lowest priority first, weighs 50 more than the one before it.
void applyLists(OfferTable& table, const KdeRegistry& registry, const Names& names,
                const std::vector<std::string>& closure, KServiceGeneration generation) {
    constexpr int firstBase = 1000;
    constexpr int step = 50;
    // Defaults count above what the same list adds.
    constexpr int defaultsBonus = 25;
    int base = firstBase;
    for (const KdeListFile& file : registry.lists) {
        const MimeAppsList& groups = file.groups;
        if (!file.desktopSpecific) {
            addListed(table, registry, names, file, groups.added, "Added Associations", base,
                      generation);
            removeListed(table, registry, closure, groups.removed);
            addListed(table, registry, names, file, groups.addedKde,
                      "Added KDE Service Associations", base, generation);
            removeListed(table, registry, closure, groups.removedKde);
        }
        addListed(table, registry, names, file, groups.defaults, "Default Applications",
                  base + defaultsBonus, generation);
        base += step;
    }
}

// Copies each parent's whole list into its child's, parents first, less what was removed for
// the child. Under Plasma 5 every offer a type inherits takes one level, one past the depth at
// which the type is reached; under Plasma 6 one past the level it had in the parent.
void inheritOffers(OfferTable& table, std::string_view type, const ParentMap& parents,
                   KServiceGeneration generation, bool describe) {
    struct Frame {
        std::string type;
        int level = 0;
        std::size_t next = 0;
        bool entered = false;
    };
    const auto parentsOf = [&parents](std::string_view of) -> const std::vector<std::string>& {
        static const std::vector<std::string> none;
        const auto found = parents.find(of);
        return found == parents.end() ? none : found->second;
    };
    platform::NameSet visited{std::string(type)};
    std::vector<Frame> stack{Frame{std::string(type), 0}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const std::vector<std::string>& of = parentsOf(frame.type);
        if (frame.next == of.size()) {
            stack.pop_back();
            continue;
        }
        const std::string& parent = of[frame.next];
        if (!frame.entered) {
            frame.entered = true;
            if (visited.size() < maxTypes && visited.insert(parent).second) {
                const int level = frame.level + 1;
                stack.push_back(Frame{parent, level});
                continue;
            }
        }
        frame.entered = false;
        ++frame.next;
        TypeOffers* child = table.find(frame.type);
        const TypeOffers* from = table.find(parent);
        if (child == nullptr || from == nullptr || child == from) {
            continue;
        }
        for (std::size_t i = 0; i < from->offers.size(); ++i) {
            const KdeOffer& offer = from->offers[i];
            if (child->removed[offer.service]) {
                continue;
            }
            KdeOffer inherited{
                .service = offer.service,
                .level = generation == KServiceGeneration::Five ? frame.level + 1 : offer.level + 1,
                .allowDefault = offer.allowDefault,
                .preference = offer.preference,
                .block = OfferBlock::Inherited,
                .origin = describe ? "inherited from " + parent + " (" + offer.origin + ")"
                                   : std::string()};
            OfferTable::add(*child, std::move(inherited));
        }
    }
}

} // namespace

bool removalCountsFor(std::string_view key, std::string_view type) {
    return key == type ||
           (hasUppercase(type) && platform::asciiLowercase(key) == platform::asciiLowercase(type));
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
    const std::vector<std::string> closure = kdeTypeClosure(type, graph);
    const ParentMap parents = parentsOfClosure(closure, graph);
    const Names names = namesOfClosure(closure, graph);
    OfferTable table(closure, registry.services.size());
    addDesktopFileOffers(table, registry, names, ancestorsOfClosure(closure, parents), generation);
    applyLists(table, registry, names, closure, generation);
    inheritOffers(table, type, parents, generation, registry.describe);

    std::vector<KdeOffer> offers = std::move(table.find(type)->offers);
    const bool five = generation == KServiceGeneration::Five;
    if (five) {
        std::erase_if(offers, [&registry](const KdeOffer& offer) {
            return !registry.services[offer.service].application;
        });
    }
    std::stable_sort(offers.begin(), offers.end(), [five](const KdeOffer& a, const KdeOffer& b) {
        if (a.level != b.level) {
            return a.level < b.level;
        }
        if (five && a.allowDefault != b.allowDefault) {
            return a.allowDefault;
        }
        return a.preference > b.preference;
    });
    return offers;
}

} // namespace orvane::xdg
