#pragma once

#include "platform/utf8.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Decoding of the raw values of a key file, shared by the key-file accessors and the readers
// of association lists. Each follows the reference key-file reader, whose answers decide
// which applications GIO lists and what they are called.
namespace orvane::xdg {

// The value with \s \n \t \r \\ undone; nothing when the raw bytes are not UTF-8, hold
// any other escape, or end in a lone backslash: g_key_file_get_string fails on such a value, and
// treats the key as unset.
std::optional<std::string> decodeString(std::string_view raw);

// The ';'-separated elements, escapes undone ("\;" is a literal semicolon); an empty element
// between two separators is kept, a trailing separator adds none. Nothing when the raw bytes
// are not UTF-8 or hold an escape other than \s \n \t \r \\ \; or a trailing backslash.
std::optional<std::vector<std::string>> decodeStringList(std::string_view raw);
// The same, keeping no more than `maxElements` elements and `maxBytes` bytes of them: those
// past either are checked all the same, and left out.
std::optional<std::vector<std::string>>
decodeStringList(std::string_view raw, std::size_t maxElements, std::size_t maxBytes);

// Calls `each` with every element of the list as decodeStringList gives it, as a view into
// `raw` where the value holds no escape (MimeType lines seldom do); false, without a call,
// where the value is no list.
template <typename Each> bool forEachListElement(std::string_view raw, Each&& each) {
    if (raw.find('\\') != std::string_view::npos) {
        std::optional<std::vector<std::string>> elements = decodeStringList(raw);
        if (!elements) {
            return false;
        }
        for (const std::string& element : *elements) {
            each(std::string_view(element));
        }
        return true;
    }
    if (!platform::isValidUtf8(raw)) {
        return false;
    }
    while (!raw.empty()) {
        const std::size_t separator = raw.find(';');
        each(raw.substr(0, separator));
        raw.remove_prefix(separator == std::string_view::npos ? raw.size() : separator + 1);
    }
    return true;
}

// "true" or "1", "false" or "0", with trailing white space allowed; nothing otherwise.
std::optional<bool> decodeBoolean(std::string_view raw);

// The white space the reader trims around keys and before values, and skips at the start of a
// line: space, tab, line feed, form feed and carriage return, but not vertical tab.
constexpr bool isKeyFileSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

} // namespace orvane::xdg
