#pragma once

#include "platform/xdg/desktop/key_value.h"

#include <string_view>

namespace orvane::xdg {

// Whether update-desktop-database would write `type` into a cache: a media type it knows
// (text, image, ...; or any beginning "x-" or "X-"), a '/', and a subtype, neither empty nor
// holding a control character, a blank or one of ()<>@,;:\"/[]?=. The desktop finds an
// application by the cache alone, so a type the cache leaves out is claimed by no one.
bool isIndexedMimeType(std::string_view type);

// Calls `each` with every type a MimeType value claims, as update-desktop-database indexes
// it, of those that `wanted` accepts: each element with its trailing blanks cut, those that
// are no type left out, spelt as written (neither folded nor unaliased). `wanted` is asked
// first, as most elements of most files name no type a query asks about. False, without a
// call, where the value is no list.
template <typename Wanted, typename Each>
[[nodiscard]] bool forEachClaimedType(std::string_view mimeTypeLine, Wanted&& wanted, Each&& each) {
    return forEachListElement(mimeTypeLine, [&wanted, &each](std::string_view element) {
        while (!element.empty() && isKeyFileSpace(element.back())) {
            element.remove_suffix(1);
        }
        if (wanted(element) && isIndexedMimeType(element)) {
            each(element);
        }
    });
}

} // namespace orvane::xdg
