// Feeds arbitrary bytes to the key-file reader and the value decoders: none may crash, hang
// or read out of bounds, whatever the file holds.
#include "platform/xdg/desktop/key_file_reader.h"
#include "platform/xdg/desktop/key_value.h"
#include "platform/xdg/desktop/language_names.h"
#include "platform/xdg/desktop/launchability.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvane::xdg;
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
    // The same bytes as a locale list and as locale.alias.
    (void)languageNames(text, text);
    return 0;
}
