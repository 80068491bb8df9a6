#include "platform/json.h"

#include "platform/number_text.h"
#include "platform/utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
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

// The values written here come from the program itself, a few levels deep at most, so the
// recursion is bounded by the code that builds them, not by any input. Gives `out` past the
// value. The value is checked while its length is counted; writing it then cannot fail.
template <typename Out> Result<Out> append(Out out, const Value& value) {
    constexpr bool checks = std::is_same_v<Out, Length>;
    switch (value.kind()) {
    case Value::Kind::Text: {
        const std::string& text = *value.text();
        if (checks && !isValidUtf8(text)) {
            return Error{"text is not valid UTF-8"};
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
            return Error{"number is not finite"};
        }
        const std::optional<std::string> text = numberText(number);
        if (!text) {
            return Error{"number cannot be written"};
        }
        out += *text;
        return out;
    }
    case Value::Kind::List: {
        out += '[';
        bool first = true;
        for (const Value& element : *value.list()) {
            if (!first) {
                out += ',';
            }
            first = false;
            Result<Out> after = append(out, element);
            if (!after) {
                return after;
            }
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
                return Error{"key is not valid UTF-8"};
            }
            appendString(out, member.key);
            out += ':';
            Result<Out> after = append(out, member.value);
            if (!after) {
                return after;
            }
            out = *after;
        }
        out += '}';
        return out;
    }
    }
    return Error{"unknown value kind"};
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
        return length.error();
    }
    std::string out;
    // One byte more, for the caller that ends the text with a newline.
    out.reserve(length->size + 1);
    out.resize(length->size);
    (void)append(Cursor{out.data()}, value);
    return out;
}

} // namespace orvane::platform
