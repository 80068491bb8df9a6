#include "platform/xdg/mime/mime_database.h"

#include "platform/ascii.h"
#include "platform/explanation.h"
#include "platform/xdg/mime/limits.h"
#include "platform/xdg/mime/mime_cache.h"

#include <algorithm>
#include <set>
#include <type_traits>
#include <unordered_set>
#include <utility>

namespace orvane::xdg {
namespace {

constexpr std::string_view textPlain = "text/plain";
constexpr std::string_view octetStream = "application/octet-stream";

// The caches one run of a lookup reads: those not found broken so far. A lookup that meets a
// cache whose bytes fail a read marks it and gives nothing; the lookup then runs again without
// it, and so does every later one, so that a broken cache counts as absent. Each cache breaks
// once, so a query reruns its lookups at most as often as it has caches.
class Caches {
  public:
    Caches(const std::vector<MimeCache>& all, std::vector<bool>& broken)
        : all_(&all), broken_(&broken) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (!broken[i]) {
                sound_.push_back(&all[i]);
            }
        }
    }
    [[nodiscard]] auto begin() const { return sound_.begin(); }
    [[nodiscard]] auto end() const { return sound_.end(); }

    // Leaves `cache` out from then on; gives the nothing that the lookup then gives.
    std::nullopt_t markBroken(const MimeCache* cache) const {
        (*broken_)[static_cast<std::size_t>(cache - all_->data())] = true;
        return std::nullopt;
    }

  private:
    const std::vector<MimeCache>* all_;
    std::vector<bool>* broken_;
    std::vector<const MimeCache*> sound_;
};

// Runs `lookup` over the caches not found broken, again while it meets a broken one. Each
// pass that meets one leaves it out of the next, so there are at most as many passes as caches
// and one more over none; a lookup that still finds nothing to answer gives the empty answer.
template <typename Lookup>
auto overSoundCaches(const std::vector<MimeCache>& all, std::vector<bool>& broken, Lookup lookup) {
    using Answer = std::remove_cvref_t<decltype(*lookup(std::declval<const Caches&>()))>;
    for (std::size_t pass = 0; pass <= all.size(); ++pass) {
        const Caches caches(all, broken);
        if (auto answer = lookup(caches)) {
            return *std::move(answer);
        }
    }
    return Answer{};
}

std::optional<std::string_view> unaliasIn(const Caches& caches, std::string_view type) {
    for (const MimeCache* cache : caches) {
        const auto canonical = cache->canonicalType(type);
        if (!canonical) {
            return caches.markBroken(cache);
        }
        if (*canonical) {
            return **canonical;
        }
    }
    return type;
}

std::optional<std::vector<std::string_view>> parentsIn(const Caches& caches,
                                                       std::string_view type) {
    const auto canonical = unaliasIn(caches, type);
    if (!canonical) {
        return std::nullopt;
    }
    std::vector<std::string_view> merged;
    std::unordered_set<std::string_view> seen;
    for (const MimeCache* cache : caches) {
        const auto parents = cache->parents(*canonical);
        if (!parents) {
            return caches.markBroken(cache);
        }
        for (std::string_view parent : *parents) {
            if (merged.size() == maxParents) {
                break;
            }
            if (seen.insert(parent).second) {
                merged.push_back(parent);
            }
        }
    }
    return merged;
}

bool isSuperType(std::string_view type) {
    return type.ends_with("/*");
}

// Whether `type` and `base` share the media type, the part up to and with the slash.
bool sameMediaType(std::string_view type, std::string_view base) {
    const std::size_t slash = type.find('/');
    return slash != std::string_view::npos &&
           base.substr(0, slash + 1) == type.substr(0, slash + 1);
}

// Whether the (unaliased) type derives from the (unaliased) base without consulting parents.
bool derivesImplicitly(std::string_view type, std::string_view base) {
    return type == base || (isSuperType(base) && sameMediaType(type, base)) ||
           (base == textPlain && type.starts_with("text/")) ||
           (base == octetStream && !type.starts_with("inode/"));
}

// xdgmime recurses over the parents, re-resolving both names at each step; this walks the
// same graph breadth first, each (type, base) pair once, and looks at no more than
// maxSubclassPairs of them: a walk that would need more finds no relation.
std::optional<bool> subclassIn(const Caches& caches, std::string_view type, std::string_view base) {
    using Step = std::pair<std::string_view, std::string_view>;
    std::vector<Step> frontier{{type, base}};
    std::set<Step> seen{frontier.front()};
    std::size_t pairsLeft = maxSubclassPairs;
    while (!frontier.empty()) {
        std::vector<Step> next;
        for (const auto& [stepType, stepBase] : frontier) {
            const auto canonicalType = unaliasIn(caches, stepType);
            if (!canonicalType) {
                return std::nullopt;
            }
            const auto canonicalBase = unaliasIn(caches, stepBase);
            if (!canonicalBase) {
                return std::nullopt;
            }
            const std::string_view resolvedType = *canonicalType;
            const std::string_view resolvedBase = *canonicalBase;
            if (derivesImplicitly(resolvedType, resolvedBase)) {
                return true;
            }
            for (const MimeCache* cache : caches) {
                // Asking a cache counts as a pair too, so that types without parents cost.
                if (pairsLeft == 0) {
                    return false;
                }
                --pairsLeft;
                const auto parents = cache->parents(resolvedType, pairsLeft);
                if (!parents) {
                    return caches.markBroken(cache);
                }
                pairsLeft -= parents->size();
                for (std::string_view parent : *parents) {
                    if (seen.insert({parent, resolvedBase}).second) {
                        next.emplace_back(parent, resolvedBase);
                    }
                }
            }
        }
        frontier = std::move(next);
    }
    return false;
}

// What a lookup by file name tells the account of a query: each glob that matched, with the
// cache it is in.
struct GlobNotes {
    std::vector<GlobMatch>* matches;
    const std::vector<MimeCache>& all;
    const std::vector<std::string>& locations;

    void add(const MimeCache* cache, const WeightedType& found, std::string pattern) const {
        const auto index = static_cast<std::size_t>(cache - all.data());
        matches->push_back(GlobMatch{std::string(found.type), std::move(pattern), found.weight,
                                     found.caseSensitive,
                                     index < locations.size() ? locations[index] : "a cache"});
    }
};

// The first cache that holds the literal decides; a case-sensitive entry found for the
// lowercased name ends the search without a match, as in xdgmime.
std::optional<std::optional<std::string_view>> literalIn(const Caches& caches,
                                                         std::string_view name,
                                                         bool acceptCaseSensitive,
                                                         const GlobNotes& notes) {
    for (const MimeCache* cache : caches) {
        const auto entry = cache->literal(name);
        if (!entry) {
            return caches.markBroken(cache);
        }
        if (*entry) {
            if (acceptCaseSensitive || !(*entry)->caseSensitive) {
                if (notes.matches != nullptr) {
                    notes.add(cache,
                              WeightedType{
                                  (*entry)->type, (*entry)->weight, (*entry)->caseSensitive, 0, {}},
                              std::string(name));
                }
                return std::optional{(*entry)->type};
            }
            return std::optional<std::string_view>{};
        }
    }
    return std::optional<std::string_view>{};
}

// Runs one pass over the caches, in order; false where one's bytes failed a read, which marks
// it broken.
template <typename Append> bool eachCache(const Caches& caches, Append append) {
    for (const MimeCache* cache : caches) {
        if (!append(*cache)) {
            caches.markBroken(cache);
            return false;
        }
    }
    return true;
}

// Removes repeated types, keeping the larger weight, by moving the last entry into the gap as
// xdgmime does: the order this leaves decides between types of equal weight.
void removeRepeats(std::vector<WeightedType>& found) {
    std::size_t last = found.size();
    for (std::size_t i = 0; i < last; ++i) {
        std::size_t j = i + 1;
        while (j < last) {
            if (found[i].type == found[j].type) {
                found[i].weight = std::max(found[i].weight, found[j].weight);
                --last;
                found[j] = found[last];
            } else {
                ++j;
            }
        }
    }
    found.resize(last);
}

std::optional<std::vector<std::string_view>>
typesIn(const Caches& caches, std::string_view fileName, const GlobNotes& notes) {
    const std::string name(fileName.substr(0, fileName.find('\0')));
    const std::string lower = platform::asciiLowercase(name);

    for (const auto* key : {&lower, &name}) {
        const auto literal = literalIn(caches, *key, key == &name, notes);
        if (!literal) {
            return std::nullopt;
        }
        if (*literal) {
            return std::vector{**literal};
        }
    }

    std::vector<WeightedType> found;
    found.reserve(maxNameMatches);
    // Tells the account the globs a pass over `cache` added from `before` on; a suffix glob's
    // pattern is the suffix it matched, after a '*'.
    const auto note = [&](const MimeCache& cache, const std::string& key, std::size_t before) {
        for (std::size_t i = before; notes.matches != nullptr && i < found.size(); ++i) {
            const WeightedType& match = found[i];
            std::string pattern(match.pattern);
            if (pattern.empty()) {
                pattern.assign(1, '*').append(key, key.size() - match.suffixLength);
            }
            notes.add(&cache, match, std::move(pattern));
        }
    };
    const auto suffixes = [&](const std::string& key, bool acceptCaseSensitive) {
        return eachCache(caches, [&](const MimeCache& cache) {
            const std::size_t before = found.size();
            const bool sound =
                found.size() == maxNameMatches ||
                cache.appendSuffixMatches(key, acceptCaseSensitive, maxNameMatches, found);
            note(cache, key, before);
            return sound;
        });
    };
    const auto globs = [&](const std::string& key, bool acceptCaseSensitive) {
        return eachCache(caches, [&](const MimeCache& cache) {
            const std::size_t before = found.size();
            const bool sound =
                found.size() == maxNameMatches ||
                cache.appendGlobMatches(key, acceptCaseSensitive, maxNameMatches, found);
            note(cache, key, before);
            return sound;
        });
    };
    // Each later pass runs only while the earlier ones found too little, as in xdgmime.
    bool sound = suffixes(lower, false);
    if (sound && found.size() < 2) {
        sound = suffixes(name, true);
    }
    // The full globs of every cache are read once before they are matched, so that a cache
    // found broken there does not cost the passes over the others again.
    if (sound && found.size() < 2) {
        sound = eachCache(caches, [](const MimeCache& cache) { return cache.checkGlobs(); });
    }
    if (sound && found.empty()) {
        sound = globs(lower, false);
    }
    if (sound && found.size() < 2) {
        sound = globs(name, true);
    }
    if (!sound) {
        return std::nullopt;
    }

    removeRepeats(found);
    std::ranges::stable_sort(
        found, [](const WeightedType& a, const WeightedType& b) { return a.weight > b.weight; });
    std::vector<std::string_view> types;
    types.reserve(found.size());
    for (const WeightedType& match : found) {
        types.push_back(match.type);
    }
    return types;
}

std::vector<std::string> owned(const std::vector<std::string_view>& views) {
    return {views.begin(), views.end()};
}

} // namespace

MimeDatabase::MimeDatabase() = default;
MimeDatabase::MimeDatabase(MimeDatabase&&) noexcept = default;
MimeDatabase& MimeDatabase::operator=(MimeDatabase&&) noexcept = default;
MimeDatabase::~MimeDatabase() = default;

MimeDatabase MimeDatabase::load(const std::vector<std::string>& dataDirs) {
    MimeDatabase database;
    std::size_t total = 0;
    for (const std::string& dir : dataDirs) {
        if (database.caches_.size() == maxCaches) {
            break;
        }
        // One that would pass the total is not mapped at all. The directory is joined as
        // xdgmime joins it, by appending "/mime/mime.cache" to it as written.
        auto file = MappedFile::open(dir + "/mime/mime.cache",
                                     std::min(maxCacheSize, maxTotalCacheSize - total));
        if (!file) {
            continue;
        }
        // A directory named twice, or reached again through a link, adds nothing: the first
        // place it comes decides.
        if (std::ranges::any_of(database.files_, [&](const MappedFile& earlier) {
                return earlier.device() == file->device() && earlier.inode() == file->inode();
            })) {
            continue;
        }
        auto cache = MimeCache::open(file->bytes());
        if (!cache) {
            continue;
        }
        total += file->bytes().size();
        // The bytes stay where they are when the file is moved into the list.
        database.files_.push_back(std::move(*file));
        database.caches_.push_back(*cache);
        // Only the account of a query names the caches.
        if (platform::explanation::wanted()) {
            database.locations_.push_back(dir + "/mime/mime.cache");
        }
    }
    database.broken_.assign(database.caches_.size(), false);
    return database;
}

MimeDatabase MimeDatabase::fromBytes(const std::vector<std::span<const std::byte>>& caches) {
    MimeDatabase database;
    for (std::span<const std::byte> bytes : caches) {
        auto cache = MimeCache::open(bytes);
        if (cache) {
            database.caches_.push_back(*cache);
            database.locations_.push_back("cache " + std::to_string(database.caches_.size()));
        }
    }
    database.broken_.assign(database.caches_.size(), false);
    return database;
}

std::string MimeDatabase::unalias(std::string_view type) const {
    return std::string(overSoundCaches(
        caches_, broken_, [&](const Caches& caches) { return unaliasIn(caches, type); }));
}

std::vector<std::vector<std::string>>
MimeDatabase::aliasesOf(const std::vector<std::string>& types) const {
    const std::vector<std::string_view> wanted(types.begin(), types.end());
    using Found = std::vector<std::vector<std::string_view>>;
    const Found found =
        overSoundCaches(caches_, broken_, [&](const Caches& caches) -> std::optional<Found> {
            Found aliases(wanted.size());
            for (const MimeCache* cache : caches) {
                const auto listed = cache->aliasesOf(wanted);
                if (!listed) {
                    return caches.markBroken(cache);
                }
                for (std::size_t i = 0; i < wanted.size(); ++i) {
                    for (std::string_view alias : (*listed)[i]) {
                        // An earlier cache may give the same name to another type.
                        const auto canonical = unaliasIn(caches, alias);
                        if (!canonical) {
                            return std::nullopt;
                        }
                        if (*canonical == wanted[i] &&
                            std::ranges::find(aliases[i], alias) == aliases[i].end()) {
                            aliases[i].push_back(alias);
                        }
                    }
                }
            }
            return aliases;
        });
    std::vector<std::vector<std::string>> result;
    result.reserve(found.size());
    for (const std::vector<std::string_view>& aliases : found) {
        result.push_back(owned(aliases));
    }
    return result;
}

std::vector<std::string> MimeDatabase::parentsOf(std::string_view type) const {
    return owned(overSoundCaches(caches_, broken_,
                                 [&](const Caches& caches) { return parentsIn(caches, type); }));
}

bool MimeDatabase::isSubclass(std::string_view type, std::string_view base) const {
    return overSoundCaches(caches_, broken_,
                           [&](const Caches& caches) { return subclassIn(caches, type, base); });
}

std::vector<std::string> MimeDatabase::typesForFileName(std::string_view fileName,
                                                        std::vector<GlobMatch>* matches) const {
    return owned(overSoundCaches(caches_, broken_, [&](const Caches& caches) {
        // A pass that meets a broken cache is run again: only the last pass's globs count.
        if (matches != nullptr) {
            matches->clear();
        }
        return typesIn(caches, fileName, GlobNotes{matches, caches_, locations_});
    }));
}

std::optional<MimeDatabase::Sniffed> MimeDatabase::sniff(std::span<const std::byte> data,
                                                         SniffRule* rule) const {
    // Each cache's magic answers for itself, so a broken one is passed over without sniffing
    // the others again.
    std::optional<Sniffed> best;
    // xdgmime keeps priorities as int: one that reads as negative, or zero, never wins.
    std::int32_t bestPriority = 0;
    for (std::size_t i = 0; i < caches_.size(); ++i) {
        if (broken_[i]) {
            continue;
        }
        auto match = caches_[i].firstMagicMatch(data);
        if (!match) {
            broken_[i] = true;
        } else if (*match && static_cast<std::int32_t>((*match)->priority) > bestPriority) {
            bestPriority = static_cast<std::int32_t>((*match)->priority);
            best = Sniffed{std::string((*match)->type), (*match)->priority};
            if (rule != nullptr) {
                *rule = describeRule(i, **match, data);
            }
        }
    }
    return best;
}

SniffRule MimeDatabase::describeRule(std::size_t cache, const MagicMatch& match,
                                     std::span<const std::byte> data) const {
    SniffRule told;
    told.cache = locationOf(cache);
    if (const std::optional<MagicRule> rule = caches_[cache].ruleOf(match, data)) {
        const MagicRule& found = *rule;
        told.rangeStart = found.rangeStart;
        told.rangeLength = found.rangeLength;
        told.value.assign(reinterpret_cast<const char*>(found.value.data()), found.value.size());
        told.masked = found.masked;
        told.nested = found.nested;
    }
    return told;
}

std::string MimeDatabase::locationOf(std::size_t cache) const {
    return cache < locations_.size() ? locations_[cache] : "a cache";
}

std::size_t MimeDatabase::maxExtent() const {
    std::uint32_t largest = 0;
    for (const MimeCache& cache : caches_) {
        largest = std::max(largest, cache.maxExtent());
    }
    return largest;
}

} // namespace orvane::xdg
