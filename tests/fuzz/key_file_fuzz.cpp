// Feeds arbitrary bytes to the key-file reader and the value decoders: none may crash, hang
// or read out of bounds, whatever the file holds, and the reader must give what the plain
// line-by-line reading gives, with every key and with a few keys asked for.
#include "platform/xdg/desktop/key_file_reader.h"
#include "platform/xdg/desktop/key_value.h"
#include "platform/xdg/desktop/language_names.h"
#include "platform/xdg/desktop/shell_words.h"
#include "tests/support/line_key_file_reader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using namespace orvane::xdg;

// Whether both readers give the same headers, pairs and failure; the product's reader is
// given only the keys `filter` may hold.
bool readersAgree(std::string_view text, const KeyFilter* filter) {
    KeyFileReader reader(text, filter);
    LineKeyFileReader plain(text);
    while (true) {
        bool more = plain.next();
        while (more && !plain.openedGroup() && filter != nullptr &&
               !filter->mayHold(plain.writtenKey())) {
            more = plain.next();
        }
        if (reader.next() != more) {
            return false;
        }
        if (!more) {
            return reader.failed() == plain.failed();
        }
        if (reader.openedGroup() != plain.openedGroup() || reader.group() != plain.group() ||
            reader.inFirstGroup() != plain.inFirstGroup()) {
            return false;
        }
        if (!reader.openedGroup() &&
            (reader.writtenKey() != plain.writtenKey() || reader.keyName() != plain.keyName() ||
             reader.locale() != plain.locale() || reader.value() != plain.value())) {
            return false;
        }
    }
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
            (void)firstShellWord(reader.value());
        }
    }
    KeyFilter someKeys;
    for (const char* key : {"Name", "Name[de]", "Exec", "Type", "text/plain"}) {
        someKeys.add(key);
    }
    if (!readersAgree(text, nullptr) || !readersAgree(text, &someKeys)) {
        __builtin_trap();
    }
    // The same bytes as a locale list and as locale.alias.
    (void)languageNames(text, text);
    return 0;
}
