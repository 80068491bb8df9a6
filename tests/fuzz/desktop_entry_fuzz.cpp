// Feeds arbitrary bytes to the desktop-entry reader and judges what it reads: none may crash,
// hang or read out of bounds, and a file with a name in it always yields that name as text.
#include "platform/utf8.h"
#include "platform/xdg/desktop/desktop_entry.h"
#include "platform/xdg/desktop/language_names.h"
#include "platform/xdg/desktop/launchability.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace orvane::xdg;

// Languages that reach every branch of the variant lookup: all parts, none, an empty name,
// and C in the middle.
const LocaleRanks& locales() {
    static const LocaleRanks ranks(languageNames("de_DE.UTF-8@euro:sr@latin::fr:C:it", ""));
    return ranks;
}

void checkText(const std::optional<std::string>& text) {
    if (text && !orvane::platform::isValidUtf8(*text)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const std::optional<DesktopEntry> entry = readDesktopEntry(text, locales())) {
        checkText(entry->name);
        checkText(entry->localizedName);
        // A search path of no real directory keeps the program checks from finding anything
        // but what a Path key points at; Path must not make them hang either.
        (void)judgeEntry(
            *entry, [](std::string_view program, std::optional<std::string_view> workingDirectory) {
                return programExists(program, "/nonexistent-orvane-fuzz", workingDirectory);
            });
    }
    return 0;
}
