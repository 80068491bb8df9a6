// Feeds arbitrary bytes to the key-file reader and every reader built on it: none may crash,
// hang or read out of bounds, whatever the file holds.
#include "platform/xdg/desktop/desktop_entry.h"
#include "platform/xdg/desktop/key_file_reader.h"
#include "platform/xdg/desktop/key_value.h"
#include "platform/xdg/desktop/language_names.h"
#include "platform/xdg/desktop/launchability.h"
#include "platform/xdg/desktop/mimeapps_list.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using namespace orvane::xdg;

// Languages that reach every branch of the variant lookup: all parts, none, an empty name.
const LocaleRanks& locales() {
    static const LocaleRanks ranks(languageNames("de_DE.UTF-8@euro:sr@latin::fr", ""));
    return ranks;
}

const orvane::platform::NameSet& wantedTypes() {
    static const orvane::platform::NameSet wanted = {"text/plain", "image/png", "a", ""};
    return wanted;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    KeyFileReader reader(text);
    while (reader.next()) {
        if (!reader.openedGroup()) {
            (void)decodeString(reader.value());
            (void)decodeStringList(reader.value());
            (void)decodeBoolean(reader.value());
            (void)execProgram(reader.value());
        }
    }
    for (ListKind kind : {ListKind::DefaultsOnly, ListKind::MimeApps, ListKind::MimeInfoCache}) {
        (void)readMimeAppsList(text, kind, wantedTypes());
    }
    if (const std::optional<DesktopEntry> entry = readDesktopEntry(text, locales(), true)) {
        // A search path of no real directory keeps the program checks from finding anything.
        (void)launchabilityOf(*entry, "/nonexistent-orvane-fuzz");
    }
    (void)languageNames(text, text);
    return 0;
}
