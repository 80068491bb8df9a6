#include "platform/json.h"

#include "platform/number_text.h"
#include "platform/text_for_people.h"
#include "platform/utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace orvane::platform {
namespace {

// Where the text's length is counted before it is written, so that the text is made in one
// piece of memory: a listing can run to megabytes, and growing it by doubling would hold up to
// three times its size at once.
struct Length {
    std::size_t size = 0;
    Length& operator+=(char) {
        ++size;
        return *this;
    }
    Length& operator+=(std::string_view text) {
        size += text.size();
        return *this;
    }
};

// Where the text, its length known, is written: straight into memory already sized for it.
struct Cursor {
    char* at;
    Cursor& operator+=(char c) {
        *at++ = c;
        return *this;
    }
    Cursor& operator+=(std::string_view text) {
        at = std::copy(text.begin(), text.end(), at);
        return *this;
    }
};

// The bytes written as they are: every listing's paths and names go through here twice, so
// each byte costs one look-up.
constexpr std::array<bool, 256> plainBytes = [] {
    std::array<bool, 256> plain{};
    for (std::size_t byte = 0x20; byte < plain.size(); ++byte) {
        plain[byte] = byte != '"' && byte != '\\' && byte != '/';
    }
    return plain;
}();

// The bytes that have an escape of their own; the other control characters are written
// \u00XX.
constexpr std::string_view shortEscapes = "\"\\/\b\f\n\r\t";

// How many bytes each byte is written as, for the count: one as it is, two as an escape of
// its own, six as \u00XX. The paths of a listing are mostly runs of plain bytes between
// slashes that are escaped, counted here a byte at a time without a branch.
constexpr std::array<unsigned char, 256> writtenSizes = [] {
    std::array<unsigned char, 256> sizes{};
    for (std::size_t byte = 0; byte < sizes.size(); ++byte) {
        sizes[byte] = plainBytes[byte]                                                       ? 1
                      : shortEscapes.find(static_cast<char>(byte)) != std::string_view::npos ? 2
                                                                                             : 6;
    }
    return sizes;
}();

void appendString(Length& out, std::string_view text) {
    std::size_t size = 2;
    for (const char c : text) {
        size += writtenSizes[static_cast<unsigned char>(c)];
    }
    out.size += size;
}

void appendString(Cursor& out, std::string_view text) {
    static constexpr std::array<char, 16> hex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                 '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    out += '"';
    for (const char c : text) {
        if (plainBytes[static_cast<unsigned char>(c)]) {
            out += c;
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '/':
            out += "\\/";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\u00";
            out += hex[static_cast<unsigned char>(c) >> 4U];
            out += hex[static_cast<unsigned char>(c) & 0xFU];
        }
    }
    out += '"';
}

// Whether a key can follow a '.' in the path that names a value, as jq writes it.
bool plainKey(std::string_view key) {
    const auto letter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    };
    return !key.empty() && letter(key.front()) &&
           std::all_of(key.begin(), key.end(),
                       [&letter](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

// A failure to write the value: its detail is where the value stands, as jq's path to it
// (".[0].path"), then what it holds. Each enclosing list and dictionary puts its step in front
// as the failure passes out through it.
// The pieces are appended one to another, as GCC 12's -Wrestrict mistakes a literal put in
// front of a string for an overlapping copy.
Error failure(std::string description, std::string_view what = {}, std::string_view held = {}) {
    std::string detail;
    if (!held.empty()) {
        detail.append(": ").append(what).append(held);
    }
    return Error{std::move(description), std::move(detail)};
}

// `step` opens with `open` and closes with `close`: "[" 2 "]", "." "path" "".
Error within(const Error& error, std::string_view open, std::string_view step,
             std::string_view close) {
    std::string detail;
    detail.append(open).append(step).append(close).append(error.detail);
    return Error{error.description, std::move(detail)};
}

// The values written here come from the program itself, a few levels deep at most, so the
// recursion is bounded by the code that builds them, not by any input. Gives `out` past the
// value. The value is checked while its length is counted; writing it then cannot fail.
template <typename Out> Result<Out> append(Out out, const Value& value) {
    constexpr bool checks = std::is_same_v<Out, Length>;
    switch (value.kind()) {
    case Value::Kind::Text: {
        const std::string& text = *value.text();
        if (checks && !isValidUtf8(text)) {
            return failure("text is not valid UTF-8", {}, quotedForPeople(text));
        }
        appendString(out, text);
        return out;
    }
    case Value::Kind::Boolean:
        out += *value.boolean() ? "true" : "false";
        return out;
    case Value::Kind::Number: {
        const double number = *value.number();
        if (!std::isfinite(number)) {
            return failure("number is not finite");
        }
        const std::optional<std::string> text = numberText(number);
        if (!text) {
            return failure("number cannot be written");
        }
        out += *text;
        return out;
    }
    case Value::Kind::List: {
        out += '[';
        std::size_t index = 0;
        for (const Value& element : *value.list()) {
            if (index != 0) {
                out += ',';
            }
            Result<Out> after = append(out, element);
            if (!after) {
                return within(after.error(), "[", std::to_string(index), "]");
            }
            ++index;
            out = *after;
        }
        out += ']';
        return out;
    }
    case Value::Kind::Dictionary: {
        out += '{';
        bool first = true;
        for (const Member& member : *value.dictionary()) {
            if (!first) {
                out += ',';
            }
            first = false;
            if (checks && !isValidUtf8(member.key)) {
                return failure("key is not valid UTF-8", "the key ", quotedForPeople(member.key));
            }
            appendString(out, member.key);
            out += ':';
            Result<Out> after = append(out, member.value);
            if (!after) {
                return plainKey(member.key)
                           ? within(after.error(), ".", member.key, "")
                           : within(after.error(), "[", quotedForPeople(member.key), "]");
            }
            out = *after;
        }
        out += '}';
        return out;
    }
    }
    return failure("unknown value kind");
}

} // namespace

std::size_t jsonStringSize(std::string_view text) {
    Length length;
    appendString(length, text);
    return length.size;
}

Result<std::string> writeJson(const Value& value) {
    const Result<Length> length = append(Length{}, value);
    if (!length) {
        // The path from the top, which jq begins with a '.' unless a key's own '.' begins it.
        const std::string& detail = length.error().detail;
        const bool dotted = !detail.empty() && detail.front() == '.';
        return within(length.error(), "in ", dotted ? "" : ".", "");
    }
    std::string out;
    // One byte more, for the caller that ends the text with a newline.
    out.reserve(length->size + 1);
    out.resize(length->size);
    (void)append(Cursor{out.data()}, value);
    return out;
}

} // namespace orvane::platform
