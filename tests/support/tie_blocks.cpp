/*
 * Compares application listings while allowing for entries whose order is not fixed. tiedListing()
 * takes the listings made under several seeds and reduces them to the first one plus its ties, the
 * ranges of positions whose order changes from seed to seed. The three checks work on that result
 * and return a text of what differs, empty when nothing does. Ranges are half-open throughout, so
 * messages print the end less one.
 */
#include "tests/support/tie_blocks.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace orvane::testing {
namespace {

// Positions past the end of the listing are skipped, so a shorter listing yields fewer entries and
// compares as different. A multiset keeps duplicates apart, and the name is part of the key, so
// the same path under another name differs too.
std::multiset<std::string> pathsOf(const std::vector<Listed>& listing, Block block) {
    std::multiset<std::string> paths;
    for (std::size_t i = block.begin; i < block.end && i < listing.size(); ++i) {
        paths.insert(listing[i].path + '\n' + listing[i].name);
    }
    return paths;
}

// The positions after which every seed has listed the same applications.
std::vector<std::size_t> cutsOf(const SeededListings& seeds) {
    // Grows one set of paths per seed, position by position, and cuts where all sets agree. For A
    // B C and B A C, the sets differ after one entry and agree after two and three, giving cuts 2
    // and 3. The seeds must not be empty, which tiedListing() checks.
    std::vector<std::size_t> cuts;
    const std::vector<Listed>& first = seeds.front();
    std::vector<std::multiset<std::string>> prefixes(seeds.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        bool same = true;
        for (std::size_t s = 0; s < seeds.size(); ++s) {
            if (i < seeds[s].size()) {
                prefixes[s].insert(seeds[s][i].path);
            }
            // The first seed's set is updated first in each round, so the others compare with its
            // current state. A listing that has already ended rules out a cut here.
            same = same && i < seeds[s].size() && prefixes[s] == prefixes.front();
        }
        if (same) {
            cuts.push_back(i + 1);
        }
    }
    // The end is a cut even if the seeds never agree again, so that the remaining positions still
    // form a block.
    if (cuts.empty() || cuts.back() != first.size()) {
        cuts.push_back(first.size());
    }
    return cuts;
}

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::istringstream in{std::string(text)};
    std::string word;
    while (in >> word) {
        out.push_back(word);
    }
    return out;
}

struct Group {
    std::vector<std::string> names;
    bool tied = false;
};

// Splits a pattern into groups: "{a b} c" gives a tied group of a and b, then an untied group of
// c. Each word outside braces gets a group of its own.
std::vector<Group> groupsOf(std::string_view pattern) {
    std::vector<Group> groups;
    bool inside = false;
    for (std::string word : words(pattern)) {
        const bool opens = word.starts_with('{');
        const bool closes = word.ends_with('}');
        // Strips the braces, and a brace standing alone leaves an empty word that adds no name.
        word = word.substr(opens ? 1 : 0, word.size() - (opens ? 1 : 0) - (closes ? 1 : 0));
        if (opens || !inside) {
            groups.push_back({{}, opens});
        }
        if (!word.empty()) {
            groups.back().names.push_back(word);
        }
        inside = (inside || opens) && !closes;
    }
    return groups;
}

} // namespace

TiedListing tiedListing(const SeededListings& seeds) {
    TiedListing tied;
    if (seeds.empty()) {
        return tied;
    }
    tied.listing = seeds.front();
    for (const std::vector<Listed>& other : seeds) {
        // Compares path and name, while the cuts go by path alone, so a name that changes between
        // seeds is noticed here only.
        tied.setVaries = tied.setVaries || pathsOf(other, {0, other.size()}) !=
                                               pathsOf(tied.listing, {0, tied.listing.size()});
    }
    std::size_t begin = 0;
    for (const std::size_t cut : cutsOf(seeds)) {
        // A block of one has no order to vary. With cuts 2 and 3, only positions 0 and 1 become a
        // tie.
        if (cut - begin > 1) {
            tied.ties.push_back({begin, cut});
        }
        begin = cut;
    }
    return tied;
}

std::string differenceModuloTies(const std::vector<Listed>& listing, const TiedListing& tied) {
    std::ostringstream out;
    if (listing.size() != tied.listing.size()) {
        out << "lists " << listing.size() << " applications where KService lists "
            << tied.listing.size() << "; ";
    }
    std::size_t position = 0;
    auto tie = tied.ties.begin();
    // Running to the longer of the two lengths makes surplus or absent entries show up as
    // differing positions as well.
    while (position < std::max(listing.size(), tied.listing.size())) {
        // Steps through the ties alongside the positions, which needs them sorted by their start,
        // as tiedListing() leaves them. A position outside a tie is a block of its own, so there
        // the order counts.
        const Block block = tie != tied.ties.end() && tie->begin == position
                                ? *tie++
                                : Block{position, position + 1};
        if (pathsOf(listing, block) != pathsOf(tied.listing, block)) {
            out << "position " << block.begin;
            if (block.end - block.begin > 1) {
                out << " to " << block.end - 1 << " (a tie)";
            }
            out << " differs; ";
        }
        position = block.end;
    }
    return out.str();
}

std::string unorderedTies(const std::vector<Listed>& listing, const TiedListing& tied,
                          const std::function<std::string(const std::string& path)>& id) {
    std::ostringstream out;
    for (const Block& block : tied.ties) {
        for (std::size_t i = block.begin + 1; i < block.end && i < listing.size(); ++i) {
            // IDs must rise strictly, so two equal ones are reported too. One message per tie is
            // enough, hence the break.
            if (!(id(listing[i - 1].path) < id(listing[i].path))) {
                out << "the tie at " << block.begin << " to " << block.end - 1
                    << " is not in the order of desktop-file IDs; ";
                break;
            }
        }
    }
    return out.str();
}

std::string mismatchOfNames(const TiedListing& tied, std::string_view pattern) {
    std::ostringstream out;
    std::size_t position = 0;
    std::vector<Block> groups;
    for (const Group& group : groupsOf(pattern)) {
        const Block block{position, position + group.names.size()};
        std::multiset<std::string> expected(group.names.begin(), group.names.end());
        std::multiset<std::string> listed;
        for (std::size_t i = block.begin; i < block.end && i < tied.listing.size(); ++i) {
            listed.insert(tied.listing[i].name);
        }
        // A tied group may come in any order. Otherwise the names must match in sequence; the
        // bounds are clipped to the listing so that the iterators stay valid, and unequal lengths
        // compare as false.
        const bool inOrder =
            group.tied ||
            std::equal(
                group.names.begin(), group.names.end(),
                tied.listing.begin() +
                    static_cast<std::ptrdiff_t>(std::min(block.begin, tied.listing.size())),
                tied.listing.begin() +
                    static_cast<std::ptrdiff_t>(std::min(block.end, tied.listing.size())),
                [](const std::string& name, const Listed& entry) { return name == entry.name; });
        if (listed != expected || !inOrder) {
            out << "positions " << block.begin << " to " << block.end - 1 << " differ; ";
        }
        groups.push_back(block);
        position = block.end;
    }
    if (position != tied.listing.size()) {
        out << "KService lists " << tied.listing.size() << " applications, not " << position
            << "; ";
    }
    for (const Block& tie : tied.ties) {
        // A tie must fit inside a single group. Positions 1 to 2 fit "a {b c}" but not "a b c",
        // while braces around more names than really change place are accepted.
        const bool inside = std::any_of(groups.begin(), groups.end(), [&](const Block& group) {
            return group.begin <= tie.begin && tie.end <= group.end;
        });
        if (!inside) {
            out << "the order of positions " << tie.begin << " to " << tie.end - 1
                << " changes between seeds; ";
        }
    }
    if (tied.setVaries) {
        out << "the applications listed change between seeds; ";
    }
    return out.str();
}

// Uses the brace notation that mismatchOfNames() reads, for example "{A B} C" for a tie over the
// first two.
std::string describe(const TiedListing& tied) {
    std::string out;
    auto tie = tied.ties.begin();
    for (std::size_t i = 0; i < tied.listing.size(); ++i) {
        const bool opens = tie != tied.ties.end() && tie->begin == i;
        // The end is exclusive, so a tie from 0 to 2 closes after position 1, and only then does
        // the next tie come up.
        const bool closes = tie != tied.ties.end() && tie->end == i + 1;
        out += (i == 0 ? "" : " ") + std::string(opens ? "{" : "") + tied.listing[i].name +
               (closes ? "}" : "");
        if (closes) {
            ++tie;
        }
    }
    return out + (tied.setVaries ? " (the set changes between seeds)" : "");
}

std::string describe(const std::vector<Listed>& listing) {
    return describe(TiedListing{listing, {}, false});
}

} // namespace orvane::testing
