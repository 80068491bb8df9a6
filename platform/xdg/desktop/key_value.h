#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Decoding of the raw values of a key file, shared by the key-file accessors and the readers
// of association lists. Each follows the reference key-file reader, whose answers decide
// which applications the desktop lists and what they are called.
namespace orvane::xdg {

// The value with \s \n \t \r \\ undone; nothing when the raw bytes are not UTF-8, hold
// any other escape, or end in a lone backslash: the desktop cannot read such a value, and
// treats the key as unset.
std::optional<std::string> decodeString(std::string_view raw);

// The ';'-separated elements, escapes undone ("\;" is a literal semicolon); an empty element
// between two separators is kept, a trailing separator adds none. Nothing when the raw bytes
// are not UTF-8 or hold an escape other than \s \n \t \r \\ \; or a trailing backslash.
std::optional<std::vector<std::string>> decodeStringList(std::string_view raw);

// "true" or "1", "false" or "0", with trailing white space allowed; nothing otherwise.
std::optional<bool> decodeBoolean(std::string_view raw);

// The white space that the reader trims around keys and values and skips at the start of a
// line: space, tab, line feed, form feed and carriage return, but not vertical tab.
inline bool isKeyFileSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

} // namespace orvane::xdg
