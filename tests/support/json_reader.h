#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A strict reader of RFC 8259 JSON, written for the tests so that what the tool writes is
// checked by code that shares nothing with its writer.
namespace orvane::testing {

struct JsonMember;

struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text; // a String's UTF-8 bytes, escapes decoded
    std::vector<JsonValue> elements;
    std::vector<JsonMember> members; // in the order written
};

struct JsonMember {
    std::string key;
    JsonValue value;
};

// The one value that `text` holds, with white space around it allowed; nothing where the
// text is not JSON: bad syntax, a raw control character or invalid UTF-8 in a string, an
// escape of half a surrogate pair, a number out of range, or nesting deeper than 64.
std::optional<JsonValue> parseJson(std::string_view text);

// Whether `bytes` are well-formed UTF-8: no overlong form, no surrogate, nothing past U+10FFFF.
bool isUtf8(std::string_view bytes);

} // namespace orvane::testing
