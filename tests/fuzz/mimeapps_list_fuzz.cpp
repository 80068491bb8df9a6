// Feeds arbitrary bytes to the mimeapps.list reader, as each kind of list: none may crash,
// hang or read out of bounds, and what it keeps is only ever a wanted type.
#include "platform/xdg/desktop/mimeapps_list.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace orvane::xdg;

const orvane::platform::NameSet& wantedTypes() {
    static const orvane::platform::NameSet wanted = {"text/plain", "image/png", "a", "",
                                                     "application/x-zerosize"};
    return wanted;
}

void checkWanted(const std::vector<Association>& associations) {
    for (const Association& association : associations) {
        if (!wantedTypes().contains(association.type)) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (ListKind kind : {ListKind::DefaultsOnly, ListKind::MimeApps, ListKind::MimeInfoCache}) {
        IdBudget budget{4096, std::size_t{1} << 20U};
        if (const std::optional<MimeAppsList> list =
                readMimeAppsList(text, kind, wantedTypes(), budget)) {
            checkWanted(list->defaults);
            checkWanted(list->added);
            checkWanted(list->removed);
            if (kind == ListKind::DefaultsOnly &&
                (!list->added.empty() || !list->removed.empty())) {
                std::abort();
            }
        }
    }
    return 0;
}
