#pragma once

#include <string>
#include <string_view>

namespace orvane::platform {

// Appends `text` as a person reads it on standard error: a byte that starts no printable UTF-8
// character, a line or paragraph separator, and a mark or control of bidirectional text are
// written \xNN, a byte each, so that a line shows its own bytes and no others. With
// `escapeQuotes`, a quotation mark and a backslash are written \" and \\ too, so that quoted
// text cannot end its quotes or forge an escape.
void appendForPeople(std::string& out, std::string_view text, bool escapeQuotes);

// `text` in double quotes, escaped as above.
std::string quotedForPeople(std::string_view text);

} // namespace orvane::platform
