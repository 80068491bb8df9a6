/*
 * Turns JSON text into a tree of JsonValue by recursive descent, moving forward through the text
 * once. The parse methods share one position: each starts at it and leaves it just past what it
 * read, so the order of their calls is the grammar. A failure is an empty optional that each
 * caller passes up at once, and the position means nothing after it. Strings and the separate
 * UTF-8 check rest on the same sequence function, so both accept the same bytes.
 */
#include "tests/support/json_reader.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace orvane::testing {
namespace {

// Nesting the reader follows; the tool writes two levels.
constexpr std::size_t maxDepth = 64;

// The length of the UTF-8 sequence at the start of `bytes`, or 0 where none starts there.
std::size_t sequenceLength(std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const auto continuation = [&](std::size_t i) {
        return i < bytes.size() && (byte(i) & 0xC0U) == 0x80U;
    };
    // Reads the first byte unchecked, so `bytes` must not be empty; both callers make sure of
    // that.
    const unsigned lead = byte(0);
    if (lead < 0x80U) {
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they could only start overlong forms: C1 BF would spell
    // 0x7F, which one byte holds.
    if (lead >= 0xC2U && lead <= 0xDFU) {
        return continuation(1) ? 2 : 0;
    }
    if (lead >= 0xE0U && lead <= 0xEFU) {
        if (!continuation(1) || !continuation(2)) {
            return 0;
        }
        // The second byte alone settles both cases: E0 9F BF would be 0x7FF, which two bytes hold,
        // and ED A0 80 would be the surrogate U+D800.
        const unsigned second = byte(1);
        const bool overlong = lead == 0xE0U && second < 0xA0U;
        const bool surrogate = lead == 0xEDU && second >= 0xA0U;
        return overlong || surrogate ? 0 : 3;
    }
    if (lead >= 0xF0U && lead <= 0xF4U) {
        if (!continuation(1) || !continuation(2) || !continuation(3)) {
            return 0;
        }
        // F0 8F BF BF would be U+FFFF, which three bytes hold, and F4 90 80 80 would be 0x110000,
        // one past the last code point.
        const unsigned second = byte(1);
        const bool overlong = lead == 0xF0U && second < 0x90U;
        const bool tooLarge = lead == 0xF4U && second >= 0x90U;
        return overlong || tooLarge ? 0 : 4;
    }
    return 0;
}

// Expects what unicodeEscape returns: no surrogate, and at most 0x10FFFF. Six bits go into each
// byte after the first, so 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80U) {
        out += static_cast<char>(code);
    } else if (code < 0x800U) {
        out += static_cast<char>(0xC0U | (code >> 6U));
        out += static_cast<char>(0x80U | (code & 0x3FU));
    } else if (code < 0x10000U) {
        out += static_cast<char>(0xE0U | (code >> 12U));
        out += static_cast<char>(0x80U | ((code >> 6U) & 0x3FU));
        out += static_cast<char>(0x80U | (code & 0x3FU));
    } else {
        out += static_cast<char>(0xF0U | (code >> 18U));
        out += static_cast<char>(0x80U | ((code >> 12U) & 0x3FU));
        out += static_cast<char>(0x80U | ((code >> 6U) & 0x3FU));
        out += static_cast<char>(0x80U | (code & 0x3FU));
    }
}

// Keeps a view of the text, not a copy, and reads it once: a second document() would go on from
// where the first stopped.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::optional<JsonValue> document() {
        skipSpace();
        std::optional<JsonValue> value = parseValue(0);
        skipSpace();
        // parseValue stops at the end of the first value, so anything left over is refused here:
        // "1 2" stops at 2 of 3 bytes, and "01" after its zero.
        if (!value || at_ != text_.size()) {
            return std::nullopt;
        }
        return value;
    }

  private:
    [[nodiscard]] bool more() const { return at_ < text_.size(); }
    // The '\0' at the end matches none of the characters the grammar looks for, so callers can
    // compare without checking for the end first.
    [[nodiscard]] char peek() const { return more() ? text_[at_] : '\0'; }

    bool take(char c) {
        if (peek() == c && more()) {
            ++at_;
            return true;
        }
        return false;
    }

    bool takeWord(std::string_view word) {
        if (text_.substr(at_).starts_with(word)) {
            at_ += word.size();
            return true;
        }
        return false;
    }

    void skipSpace() {
        while (more() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) {
            ++at_;
        }
    }

    std::optional<JsonValue> parseValue(std::size_t depth) {
        JsonValue value;
        if (peek() == '{' || peek() == '[') {
            // `depth` counts the arrays and objects already open, so 64 may nest and the 65th is
            // refused. This bounds the recursion, and with it the stack.
            if (depth == maxDepth) {
                return std::nullopt;
            }
            return peek() == '{' ? parseObject(depth + 1) : parseArray(depth + 1);
        }
        if (peek() == '"') {
            std::optional<std::string> text = parseString();
            if (!text) {
                return std::nullopt;
            }
            value.kind = JsonValue::Kind::String;
            value.text = std::move(*text);
            return value;
        }
        if (takeWord("true") || takeWord("false")) {
            value.kind = JsonValue::Kind::Boolean;
            // Four bytes back from the end of the word is the 't' of "true" but the 'a' of
            // "false".
            value.boolean = text_[at_ - 4] == 't';
            return value;
        }
        if (takeWord("null")) {
            return value;
        }
        // Whatever is left, the end of the text included, must be a number or fails there.
        return parseNumber();
    }

    std::optional<JsonValue> parseArray(std::size_t depth) {
        JsonValue array;
        array.kind = JsonValue::Kind::Array;
        take('[');
        skipSpace();
        // Only here may a bracket close without an element before it. After a comma the loop wants
        // a value, so "[1,]" fails.
        if (take(']')) {
            return array;
        }
        for (;;) {
            skipSpace();
            std::optional<JsonValue> element = parseValue(depth);
            if (!element) {
                return std::nullopt;
            }
            array.elements.push_back(std::move(*element));
            skipSpace();
            if (take(']')) {
                return array;
            }
            if (!take(',')) {
                return std::nullopt;
            }
        }
    }

    std::optional<JsonValue> parseObject(std::size_t depth) {
        JsonValue object;
        object.kind = JsonValue::Kind::Object;
        take('{');
        skipSpace();
        if (take('}')) {
            return object;
        }
        for (;;) {
            skipSpace();
            // Also refuses a comma before the closing brace, as '}' is not the start of a key.
            if (peek() != '"') {
                return std::nullopt;
            }
            std::optional<std::string> key = parseString();
            skipSpace();
            if (!key || !take(':')) {
                return std::nullopt;
            }
            skipSpace();
            std::optional<JsonValue> member = parseValue(depth);
            if (!member) {
                return std::nullopt;
            }
            // A key written twice gives two members; neither replaces the other.
            object.members.push_back({std::move(*key), std::move(*member)});
            skipSpace();
            if (take('}')) {
                return object;
            }
            if (!take(',')) {
                return std::nullopt;
            }
        }
    }

    std::optional<std::uint32_t> hexQuad() {
        // The position is never past the end here, as a 'u' has just been read, so the unsigned
        // subtraction cannot wrap.
        if (text_.size() - at_ < 4) {
            return std::nullopt;
        }
        std::uint32_t code = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            code <<= 4U;
            if (c >= '0' && c <= '9') {
                code |= static_cast<std::uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                code |= static_cast<std::uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                code |= static_cast<std::uint32_t>(c - 'A' + 10);
            } else {
                return std::nullopt;
            }
        }
        return code;
    }

    // After the backslash and 'u': one code point, from a pair where it takes two.
    std::optional<std::uint32_t> unicodeEscape() {
        const std::optional<std::uint32_t> first = hexQuad();
        // The second half of a pair cannot come first.
        if (!first || (*first >= 0xDC00U && *first <= 0xDFFFU)) {
            return std::nullopt;
        }
        if (*first < 0xD800U || *first > 0xDBFFU) {
            return first;
        }
        if (!takeWord("\\u")) {
            return std::nullopt;
        }
        const std::optional<std::uint32_t> second = hexQuad();
        if (!second || *second < 0xDC00U || *second > 0xDFFFU) {
            return std::nullopt;
        }
        // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        return 0x10000U + ((*first - 0xD800U) << 10U) + (*second - 0xDC00U);
    }

    std::optional<std::string> parseString() {
        take('"');
        std::string out;
        for (;;) {
            if (!more()) {
                return std::nullopt;
            }
            const char c = text_[at_];
            if (c == '"') {
                ++at_;
                return out;
            }
            // The cast matters where char is signed: bytes from 0x80 up would be negative and be
            // refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20U) {
                return std::nullopt;
            }
            if (c != '\\') {
                // Copies a whole sequence at a time, so the next byte looked at always starts a
                // character.
                const std::size_t length = sequenceLength(text_.substr(at_));
                if (length == 0) {
                    return std::nullopt;
                }
                out.append(text_.substr(at_, length));
                at_ += length;
                continue;
            }
            ++at_;
            const char escape = peek();
            // After a backslash that ends the text, this goes one past the size. The '\0' from
            // peek() then falls to the default case, and more() stays false for the callers that
            // unwind.
            ++at_;
            switch (escape) {
            case '"':
            case '\\':
            case '/':
                out += escape;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                const std::optional<std::uint32_t> code = unicodeEscape();
                if (!code) {
                    return std::nullopt;
                }
                appendUtf8(out, *code);
                break;
            }
            default:
                return std::nullopt;
            }
        }
    }

    // Walks the JSON grammar first and converts afterwards, since std::from_chars alone would also
    // take forms that JSON lacks, such as "inf" or "01".
    std::optional<JsonValue> parseNumber() {
        const std::size_t start = at_;
        take('-');
        // A leading zero stands alone: digits after it are left unread, and the caller finds them
        // where it wants a comma, a bracket or the end.
        if (!take('0')) {
            if (peek() < '1' || peek() > '9') {
                return std::nullopt;
            }
            skipDigits();
        }
        if (take('.')) {
            if (!skipDigits()) {
                return std::nullopt;
            }
        }
        if (take('e') || take('E')) {
            // Takes one sign at most, so "1e+-5" finds no digit and fails.
            if (!take('+')) {
                take('-');
            }
            if (!skipDigits()) {
                return std::nullopt;
            }
        }
        JsonValue value;
        value.kind = JsonValue::Kind::Number;
        const char* first = text_.data() + start;
        const char* last = text_.data() + at_;
        const auto [end, error] = std::from_chars(first, last, value.number);
        // An overflow such as 1e400 is an error here rather than an infinity.
        if (error != std::errc() || end != last || !std::isfinite(value.number)) {
            return std::nullopt;
        }
        return value;
    }

    // Tells whether there was at least one digit, which is how "1." and "1e" are refused.
    bool skipDigits() {
        const std::size_t start = at_;
        while (peek() >= '0' && peek() <= '9' && more()) {
            ++at_;
        }
        return at_ > start;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace

std::optional<JsonValue> parseJson(std::string_view text) {
    return Reader(text).document();
}

// Empty input is well-formed. Each pass removes at least one byte, so the loop ends.
bool isUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t length = sequenceLength(bytes);
        if (length == 0) {
            return false;
        }
        bytes.remove_prefix(length);
    }
    return true;
}

} // namespace orvane::testing
