#include "platform/xdg/listing_room.h"

#include "platform/json.h"

#include <algorithm>
#include <string_view>

namespace orvane::xdg {
namespace {

// What an application's object takes in the listing besides its two strings:
// {"path":,"name":,"isDefault":false}, and the comma before the next.
constexpr std::size_t objectBytes = 36;

// The most bytes an application's object may take in the listing as JSON writes it, whichever
// name stands for it.
std::size_t listingCost(const std::string& path, const DesktopEntry* entry) {
    // The name where the entry has none: the file name, which is no longer than this.
    std::size_t name = platform::jsonStringSize(std::string_view(path).substr(path.rfind('/') + 1));
    if (entry != nullptr) {
        name = std::max({name, platform::jsonStringSize(entry->localizedName.value_or("")),
                         platform::jsonStringSize(entry->name.value_or(""))});
    }
    return objectBytes + platform::jsonStringSize(path) + name;
}

} // namespace

bool ListingRoom::admit(const std::vector<std::string>& listing, const std::string& path) {
    const DesktopEntry* entry = store_.entry(path);
    if (!exact_) {
        std::size_t longest = path.size();
        if (entry != nullptr) {
            longest = std::max({longest, entry->localizedName ? entry->localizedName->size() : 0,
                                entry->name ? entry->name->size() : 0});
        }
        // Each string at six bytes a byte, the most JSON writes for one, and its quotes.
        const std::size_t rough = objectBytes + std::size_t{4} + 6 * (path.size() + longest);
        if (rough <= left_) {
            left_ -= rough;
            return true;
        }
        exact_ = true;
        left_ = listingRoom;
        for (const std::string& listed : listing) {
            left_ -= std::min(left_, listingCost(listed, store_.entry(listed)));
        }
    }
    const std::size_t cost = listingCost(path, entry);
    if (cost > left_) {
        return false;
    }
    left_ -= cost;
    return true;
}

} // namespace orvane::xdg
