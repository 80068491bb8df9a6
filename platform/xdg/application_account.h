#pragma once

#include "platform/xdg/desktop_file_store.h"
#include "platform/xdg/id_origins.h"
#include "platform/xdg/registry_dir.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::xdg {

// An ID to consider, with the list it came from: directory `dirIndex`'s `group` of
// types[typeIndex].
struct Candidate {
    std::string_view id;
    std::uint32_t dirIndex = 0;
    std::uint32_t typeIndex = 0;
    ListGroup group = ListGroup::Additions;
};

// The list whose removal of an ID counted: directory `dirIndex`'s of types[typeIndex].
struct Removal {
    std::uint32_t dirIndex = 0;
    std::uint32_t typeIndex = 0;
};

// An association that did not count: a removal by the same or an earlier folder undid it, or
// an earlier folder has a file of the ID, which stands for it.
struct PassedOver {
    Candidate association;
    std::optional<Removal> removedBy;
    std::optional<std::uint32_t> maskedBy;
};

// What became of an ID the registry tried, with the file that decided where one did.
enum class Outcome { Default, NotDefault, Listed, Hidden, Unresolved, NoRoom };
struct Tried {
    Candidate candidate;
    Outcome outcome = Outcome::Unresolved;
    std::string path;
};

// What the registry decided for the applications of one query, and why: handed over by the
// lookup while an account is written, and written by explainApplications.
struct ApplicationRecord {
    std::vector<std::string> types;
    // Each ID tried, in the order tried: the defaults, then the rest.
    std::vector<Tried> tried;
    // The defaults that a nearer type's application came before, never tried.
    std::vector<Candidate> defaultsNotTried;
    std::vector<PassedOver> passed;
    // Whether the listing was cut short at maxListingBytes, and how many it held then.
    bool listingFull = false;
    std::size_t listed = 0;
};

// The file of an ID in a directory, as far as the look-ups the query made tell it.
using KnownFile =
    std::function<std::optional<std::string>(std::size_t dirIndex, std::string_view id)>;

// The first line of the lookup's account: the type and its ancestors, nearest first.
void explainTypesSearched(const std::vector<std::string>& types);

// The account of the applications: the default, what was passed over for
// it and the defaults of farther types; each application listed, with every source that names
// it; each left out, with every reason that holds for it.
void explainApplications(const ApplicationRecord& record, const std::vector<RegistryDir>& dirs,
                         const KnownFile& known, const DesktopFileStore& store);

} // namespace orvane::xdg
