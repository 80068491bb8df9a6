#pragma once

#include "tests/support/listing.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// KService leaves applications of equal rank in the order of a hash whose seed changes with
// every rebuild of its cache. Rebuilt with several seeds, a type's listings show where the
// order is KService's rule and where it is chance: the tie blocks, whose order moves.
namespace orvane::testing {

// One type's listing from each rebuild, the first seed's first.
using SeededListings = std::vector<std::vector<Listed>>;

// A half-open range of positions in a listing.
struct Block {
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct TiedListing {
    std::vector<Listed> listing; // the first seed's
    // The blocks of `listing` whose order changed between seeds, each of two or more entries:
    // the smallest blocks holding the same applications in every seed.
    std::vector<Block> ties;
    // Whether the seeds listed different applications, not only in other orders.
    bool setVaries = false;
};

TiedListing tiedListing(const SeededListings& seeds);

// Nothing where `listing` equals `tied` modulo its ties: the same entries outside the tie
// blocks, the same ones in some order inside each. Otherwise what differs, for a message.
std::string differenceModuloTies(const std::vector<Listed>& listing, const TiedListing& tied);

// Nothing where, in `listing`, the entries at each tie block's positions are in ascending
// order of `id` (of an entry's path), byte by byte; otherwise the blocks that are not.
std::string unorderedTies(const std::vector<Listed>& listing, const TiedListing& tied,
                          const std::function<std::string(const std::string& path)>& id);

// Nothing where the names of `tied`'s listing match `pattern`, names separated by spaces with
// a group whose order is left to chance in braces ("first {a b} last"), and every tie found
// lies inside one group; otherwise what differs. A group may come out in any order, its ties
// found or not, as a few seeds may happen to agree.
std::string mismatchOfNames(const TiedListing& tied, std::string_view pattern);

// The listing as its names in order, the tie blocks in braces, for messages.
std::string describe(const TiedListing& tied);
std::string describe(const std::vector<Listed>& listing);

} // namespace orvane::testing
