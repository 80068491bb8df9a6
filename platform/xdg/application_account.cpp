#include "platform/xdg/application_account.h"

#include "platform/explanation.h"
#include "platform/utf8.h"
#include "platform/xdg/applications_folder.h"
#include "platform/xdg/desktop/launchability.h"
#include "platform/xdg/registry_limits.h"

#include <algorithm>
#include <iterator>

namespace orvane::xdg {
namespace {

namespace explanation = platform::explanation;
using explanation::quoted;

// The lists of one type in one directory; null where it has none.
const TypeAssociations* listsOf(const RegistryDir& dir, std::string_view type) {
    const auto found = dir.associations.find(type);
    return found == dir.associations.end() ? nullptr : &found->second;
}

// Every origin of an ID of a list; the folder alone where none was kept.
std::vector<IdOrigin> originsOf(const std::vector<RegistryDir>& dirs,
                                const std::vector<std::string>& types, const Candidate& at) {
    const RegistryDir& dir = dirs[at.dirIndex];
    std::vector<IdOrigin> origins = dir.origins.of(ListedId{at.group, types[at.typeIndex], at.id});
    if (origins.empty()) {
        origins.push_back(IdOrigin{dir.path, "", "", 0});
    }
    return origins;
}

// Origins as the account writes them: each file once, with the lines of it that count; a
// desktop file's own MimeType key as "its" where `listedFile` is that file.
std::string describeOrigins(const std::vector<IdOrigin>& origins,
                            std::string_view listedFile = {}) {
    std::string text;
    for (std::size_t i = 0; i < origins.size(); ++i) {
        const IdOrigin& origin = origins[i];
        const bool sameFile = i > 0 && origins[i - 1].file == origin.file;
        if (origin.group.empty() && origin.line == 0 && origin.type.empty()) {
            const bool desktopFile = origin.file.ends_with(".desktop");
            text += text.empty() ? "" : "; and ";
            if (!desktopFile) {
                text += quoted(origin.file);
            } else if (origin.file == listedFile) {
                text += "its MimeType key";
            } else {
                text += "the MimeType key of ";
                text += quoted(origin.file);
            }
            continue;
        }
        // Appended piece by piece: GCC 12's -Wrestrict takes a literal added before a string
        // for an overlapping copy.
        if (sameFile) {
            text += ", ";
        } else {
            text += text.empty() ? "" : "; and ";
            text += quoted(origin.file);
            text += ", ";
        }
        text += '[';
        text += origin.group;
        text += "] ";
        text += quoted(origin.type);
        text += " (line ";
        text += std::to_string(origin.line);
        text += ')';
    }
    return text;
}

std::string sourceOf(const std::vector<RegistryDir>& dirs, const std::vector<std::string>& types,
                     const Candidate& at) {
    return describeOrigins(originsOf(dirs, types, at));
}

// Why the file at `path` does not count, where the store judged it or holds its entry.
std::string whyNotUsed(const DesktopFileStore& store, const std::string& path) {
    std::string failure = store.failureOf(path);
    if (failure.empty()) {
        const DesktopEntry* entry = store.heldEntry(path);
        if (entry != nullptr && entry->hidden) {
            failure = "it is Hidden";
        }
    }
    return failure;
}

// The line of the file passed over for its length, where the store holds its entry and one was.
void sayLongLine(const DesktopFileStore& store, const std::string& path) {
    const DesktopEntry* entry = store.heldEntry(path);
    if (entry != nullptr && entry->longLine) {
        explanation::say(longLineText(path, *entry->longLine));
    }
}

// What each folder's file of the ID was found to be, where no file of it could be listed.
std::string whyUnresolved(const std::vector<RegistryDir>& dirs, const KnownFile& known,
                          const DesktopFileStore& store, std::string_view id) {
    std::string reasons;
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        if (!dirs[i].holdsApplications) {
            continue;
        }
        if (const std::optional<std::string> path = known(i, id)) {
            reasons += reasons.empty() ? "" : "; ";
            const std::string failure = store.failureOf(*path);
            reasons += quoted(*path) + ": " + (failure.empty() ? "it cannot be used" : failure);
        }
    }
    if (reasons.empty() && !platform::isValidUtf8(id)) {
        return "the ID is not UTF-8, and a file of it could not be written in the listing";
    }
    return reasons.empty() ? "no applications folder has a desktop file of this ID" : reasons;
}

// Every source that names the ID for the chain, in the order the lookup reads them: the
// defaults where it is the default, then the associations that count; each line once.
std::vector<IdOrigin> everySource(const ApplicationRecord& record,
                                  const std::vector<RegistryDir>& dirs, std::string_view id,
                                  bool asDefault) {
    std::vector<IdOrigin> sources;
    const auto passedOver = [&](const Candidate& at) {
        return std::any_of(record.passed.begin(), record.passed.end(), [&](const PassedOver& p) {
            return p.association.id == id && p.association.dirIndex == at.dirIndex &&
                   p.association.typeIndex == at.typeIndex;
        });
    };
    const auto add = [&](const Candidate& at) {
        for (const IdOrigin& origin : originsOf(dirs, record.types, at)) {
            const bool known = std::any_of(sources.begin(), sources.end(), [&](const IdOrigin& o) {
                return o.file == origin.file && o.group == origin.group && o.line == origin.line &&
                       o.type == origin.type;
            });
            if (!known) {
                sources.push_back(origin);
            }
        }
    };
    for (std::uint32_t t = 0; t < record.types.size(); ++t) {
        for (std::uint32_t j = 0; j < dirs.size(); ++j) {
            const TypeAssociations* lists = listsOf(dirs[j], record.types[t]);
            if (lists == nullptr) {
                continue;
            }
            if (asDefault && lists->defaults.contains(id)) {
                add(Candidate{id, j, t, ListGroup::Defaults});
            }
            const Candidate added{id, j, t, ListGroup::Additions};
            if (lists->additions.contains(id) && !passedOver(added)) {
                add(added);
            }
        }
    }
    // Lines of one file together, in the order the files were first met.
    std::vector<IdOrigin> grouped;
    grouped.reserve(sources.size());
    for (const IdOrigin& first : sources) {
        const bool done = std::any_of(grouped.begin(), grouped.end(),
                                      [&](const IdOrigin& o) { return o.file == first.file; });
        if (done) {
            continue;
        }
        std::copy_if(sources.begin(), sources.end(), std::back_inserter(grouped),
                     [&](const IdOrigin& o) { return o.file == first.file; });
    }
    return grouped;
}

// The reasons an ID was left out, each once, in the order met.
class Reasons {
  public:
    void add(std::string_view id, std::string reason) {
        auto [slot, added] = byId_.try_emplace(std::string(id));
        if (added) {
            order_.emplace_back(id);
        }
        if (std::find(slot->second.begin(), slot->second.end(), reason) == slot->second.end()) {
            slot->second.push_back(std::move(reason));
        }
    }
    [[nodiscard]] bool has(std::string_view id) const { return byId_.contains(id); }
    [[nodiscard]] const std::vector<std::string>& ids() const { return order_; }
    void say(const platform::NameSet& listed) const {
        for (const std::string& id : order_) {
            if (listed.contains(id)) {
                continue;
            }
            std::string line = "left out: " + quoted(id) + ": ";
            bool first = true;
            for (const std::string& reason : byId_.find(id)->second) {
                line += first ? "" : "; ";
                line += reason;
                first = false;
            }
            explanation::say(line);
        }
    }

  private:
    std::vector<std::string> order_;
    platform::NameMap<std::vector<std::string>> byId_;
};

// Left-out IDs whose files the query never looked at (a removal undid every association of
// them) are looked up for the account alone, apart from the query's own look-ups and reads,
// at most this many: each costs up to maxIdLookups look-ups in each folder and a read.
constexpr std::size_t maxIdsLookedUpForTheAccount = 64;

// The first folder's file of the ID and what it would be judged, found for the account alone.
struct OwnLookup {
    std::uint32_t dirIndex = 0;
    std::string path;
    std::string failure;
};

std::optional<OwnLookup> lookUpForTheAccount(const std::vector<RegistryDir>& dirs,
                                             const DesktopFileStore& store, std::string_view id) {
    for (std::uint32_t i = 0; i < dirs.size(); ++i) {
        if (!dirs[i].holdsApplications) {
            continue;
        }
        std::optional<std::string> path = findDesktopFile(dirs[i].path, id);
        if (!path) {
            continue;
        }
        const std::optional<DesktopEntry> entry = readDesktopFile(*path, store.locales());
        const Judgement judged =
            entry ? judgeEntry(
                        *entry,
                        [&store](std::string_view program,
                                 std::optional<std::string_view> directory) {
                            return programExists(program, store.searchPath(), directory);
                        },
                        Checks::Every)
                  : Judgement{};
        return OwnLookup{i, std::move(*path), failureText(judged)};
    }
    return std::nullopt;
}

// Adds, for each left-out ID that no look-up of the query found a file of, what its file would
// have been judged, and the earlier folder's file that would have stood for it.
void addOwnLookups(Reasons& reasons, const ApplicationRecord& record,
                   const std::vector<RegistryDir>& dirs, const KnownFile& known,
                   const DesktopFileStore& store, const platform::NameSet& listed) {
    std::size_t left = maxIdsLookedUpForTheAccount;
    const std::vector<std::string> ids = reasons.ids();
    for (const std::string& id : ids) {
        if (listed.contains(id)) {
            continue;
        }
        bool found = false;
        for (std::size_t i = 0; i < dirs.size() && !found; ++i) {
            found = dirs[i].holdsApplications && known(i, id).has_value();
        }
        if (found) {
            continue;
        }
        if (left == 0) {
            reasons.add(id, "its file is not looked for: the account looks up at most " +
                                std::to_string(maxIdsLookedUpForTheAccount) +
                                " IDs that the query did not (" +
                                std::string(ORVANE_LIMIT_NAME(maxIdsLookedUpForTheAccount)) + ")");
            continue;
        }
        --left;
        const std::optional<OwnLookup> own = lookUpForTheAccount(dirs, store, id);
        if (!own) {
            reasons.add(id, "no applications folder has a desktop file of this ID");
            continue;
        }
        if (!own->failure.empty()) {
            reasons.add(id, quoted(own->path) + ": " + own->failure);
        }
        for (const PassedOver& passed : record.passed) {
            if (passed.association.id == id && passed.removedBy &&
                own->dirIndex < passed.association.dirIndex) {
                reasons.add(id, sourceOf(dirs, record.types, passed.association) +
                                    " would not count either: " + quoted(own->path) +
                                    ", in an earlier folder, stands for the ID");
            }
        }
    }
}

} // namespace

void explainTypesSearched(const std::vector<std::string>& types) {
    std::string chain;
    for (const std::string& type : types) {
        chain += chain.empty() ? "" : ", then ";
        chain += quoted(type);
    }
    explanation::say("types searched: " + chain);
}

void explainApplications(const ApplicationRecord& record, const std::vector<RegistryDir>& dirs,
                         const KnownFile& known, const DesktopFileStore& store) {
    const std::vector<std::string>& types = record.types;

    platform::NameSet listed;
    Reasons reasons;
    for (const Tried& tried : record.tried) {
        const Candidate& at = tried.candidate;
        switch (tried.outcome) {
        case Outcome::Default:
        case Outcome::Listed: {
            const bool asDefault = tried.outcome == Outcome::Default;
            listed.emplace(at.id);
            const DesktopEntry* entry = store.heldEntry(tried.path);
            explanation::say(
                std::string(asDefault ? "default: " : "listed: ") + quoted(at.id) + ": " +
                quoted(tried.path) +
                (asDefault && entry != nullptr && entry->hidden
                     ? " (Hidden, which a default may be)"
                     : "") +
                ", from " +
                describeOrigins(everySource(record, dirs, at.id, asDefault), tried.path));
            sayLongLine(store, tried.path);
            break;
        }
        case Outcome::NotDefault:
            explanation::say("default: not " + quoted(at.id) + ", from " +
                             sourceOf(dirs, types, at) + ": " +
                             whyUnresolved(dirs, known, store, at.id));
            break;
        case Outcome::Hidden:
            reasons.add(at.id, quoted(tried.path) + ": it is Hidden");
            break;
        case Outcome::Unresolved:
            reasons.add(at.id, whyUnresolved(dirs, known, store, at.id));
            break;
        case Outcome::NoRoom:
            reasons.add(at.id, "the listing is full (" +
                                   std::string(ORVANE_LIMIT_NAME(maxListingBytes)) + ")");
            break;
        }
    }
    for (const Candidate& at : record.defaultsNotTried) {
        const auto chosen =
            std::find_if(record.tried.begin(), record.tried.end(),
                         [](const Tried& t) { return t.outcome == Outcome::Default; });
        const std::uint32_t nearest =
            chosen == record.tried.end() ? 0 : chosen->candidate.typeIndex;
        explanation::say("default: not used: " + quoted(at.id) + " for " +
                         quoted(types[at.typeIndex]) + ", from " + sourceOf(dirs, types, at) +
                         ": " + quoted(types[nearest]) +
                         ", the nearer type, gave the default before it");
    }
    for (const PassedOver& passed : record.passed) {
        const Candidate& at = passed.association;
        if (passed.removedBy) {
            reasons.add(at.id,
                        sourceOf(dirs, types, at) + " is undone by " +
                            sourceOf(dirs, types,
                                     Candidate{at.id, passed.removedBy->dirIndex,
                                               passed.removedBy->typeIndex, ListGroup::Removals}));
        } else if (passed.maskedBy) {
            const std::string mask = known(*passed.maskedBy, at.id).value_or("");
            const std::string why = whyNotUsed(store, mask);
            reasons.add(at.id, sourceOf(dirs, types, at) + " does not count: " + quoted(mask) +
                                   ", in an earlier folder, stands for the ID" +
                                   (why.empty() ? "" : ", and " + why));
        }
    }
    // Every list that removes an ID left out, whether or not its removal was the one that
    // counted; an ID that no list added, only with its removals.
    for (std::uint32_t j = 0; j < dirs.size(); ++j) {
        for (std::uint32_t t = 0; t < types.size(); ++t) {
            const TypeAssociations* lists = listsOf(dirs[j], types[t]);
            if (lists == nullptr) {
                continue;
            }
            for (const std::string& id : lists->removals.ids()) {
                // A removal that undid an association is said with it.
                const bool told = std::any_of(
                    record.passed.begin(), record.passed.end(), [&](const PassedOver& p) {
                        return p.association.id == id && p.removedBy &&
                               p.removedBy->dirIndex == j && p.removedBy->typeIndex == t;
                    });
                if (told) {
                    continue;
                }
                reasons.add(id, "removed by " + sourceOf(dirs, types,
                                                         Candidate{id, j, t, ListGroup::Removals}));
            }
        }
    }
    addOwnLookups(reasons, record, dirs, known, store, listed);
    reasons.say(listed);
    if (record.listingFull) {
        explanation::capReached(ORVANE_LIMIT_NAME(maxListingBytes),
                                "the applications after the " + std::to_string(record.listed) +
                                    " listed are left out");
    }
    explanation::say("listing: " + std::to_string(record.listed) +
                     (record.listed == 1 ? " application" : " applications"));
}

} // namespace orvane::xdg
