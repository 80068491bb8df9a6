#include "platform/xdg/desktop/key_file_reader.h"

#include "platform/ascii.h"
#include "platform/utf8.h"
#include "platform/xdg/desktop/key_value.h"
#include "platform/xdg/desktop/unicode_alnum.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace orvane::xdg {
namespace {

constexpr std::string_view requiredEncoding = "UTF-8";

bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20U || byte == 0x7FU;
}

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

bool isLocaleCharacter(char32_t c) {
    if (c < 0x80) {
        return c == '-' || c == '_' || c == '.' || c == '@' || (c >= '0' && c <= '9') ||
               (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }
    return isLetterOrNumber(c);
}

// "[name]" followed by nothing but blanks. Bytes that continue a UTF-8 sequence are skipped
// there too, as the desktop's reader steps over them character by character.
bool isGroupHeader(std::string_view line) {
    if (!line.starts_with('[')) {
        return false;
    }
    const std::size_t close = line.find(']', 1);
    if (close == std::string_view::npos) {
        return false;
    }
    const std::string_view rest = line.substr(close + 1);
    return std::all_of(rest.begin(), rest.end(),
                       [](char c) { return c == ' ' || c == '\t' || isContinuationByte(c); });
}

bool isGroupName(std::string_view name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        return c == '[' || c == ']' || isControl(c);
    });
}

// The first '=' of the text (or its size), and where the first '[' or ']' before it is: eight
// bytes at a time, as every line of every file goes through here.
std::size_t findEquals(std::string_view text, std::size_t& firstBracket) {
    constexpr std::uint64_t ones = 0x0101010101010101U;
    constexpr std::uint64_t highs = 0x8080808080808080U;
    // The high bit of each byte equal to `c`; below the lowest such byte nothing is set, so
    // the lowest bit set marks the first match.
    auto matches = [](std::uint64_t word, char c) {
        const std::uint64_t x = word ^ (ones * static_cast<unsigned char>(c));
        return (x - ones) & ~x & highs;
    };
    std::size_t i = 0;
    while (i + sizeof(std::uint64_t) <= text.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, sizeof word);
        if constexpr (std::endian::native != std::endian::little) {
            break;
        }
        const std::uint64_t equals = matches(word, '=');
        const std::uint64_t brackets =
            firstBracket == std::string_view::npos ? matches(word, '[') | matches(word, ']') : 0;
        const auto firstOf = [i](std::uint64_t mask) {
            return i + static_cast<std::size_t>(std::countr_zero(mask)) / 8;
        };
        if (brackets != 0 && (equals == 0 || firstOf(brackets) < firstOf(equals))) {
            firstBracket = firstOf(brackets);
        }
        if (equals != 0) {
            return firstOf(equals);
        }
        i += sizeof word;
    }
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '=') {
            return i;
        }
        if ((c == '[' || c == ']') && firstBracket == std::string_view::npos) {
            firstBracket = i;
        }
    }
    return i;
}

std::string_view beforeNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

struct KeyName {
    std::string_view name;
    std::string_view locale;
};

// A name of no '[' or ']' that does not end in a space, then an optional [locale] of letters,
// digits, '-', '_', '.' and '@' that ends the key. Empty brackets keep them in the name.
std::optional<KeyName> parseKeyName(std::string_view written, std::size_t firstBracket) {
    const std::size_t nameEnd = std::min(firstBracket, written.size());
    if (nameEnd == 0 || written[nameEnd - 1] == ' ') {
        return std::nullopt;
    }
    if (nameEnd == written.size()) {
        return KeyName{written, {}};
    }
    if (written[nameEnd] == ']') {
        return std::nullopt;
    }
    std::size_t end = nameEnd + 1;
    while (end < written.size() && written[end] != ']') {
        const auto byte = static_cast<unsigned char>(written[end]);
        if (byte < 0x80) {
            if (!isLocaleCharacter(byte)) {
                return std::nullopt;
            }
            ++end;
            continue;
        }
        const std::optional<platform::CodePoint> c = platform::decodeUtf8(written.substr(end));
        if (!c || !isLocaleCharacter(c->value)) {
            return std::nullopt;
        }
        end += c->length;
    }
    if (end + 1 != written.size()) {
        return std::nullopt;
    }
    const std::string_view locale = written.substr(nameEnd + 1, end - nameEnd - 1);
    if (locale.empty()) {
        return KeyName{written, {}};
    }
    return KeyName{written.substr(0, nameEnd), locale};
}

} // namespace

bool KeyFileReader::next() {
    while (!failed_ && !rest_.empty()) {
        const std::size_t newline = rest_.find('\n');
        std::string_view line = rest_.substr(0, newline);
        // Only a line that a line feed ends loses its carriage return.
        if (newline != std::string_view::npos && line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        rest_.remove_prefix(newline == std::string_view::npos ? rest_.size() : newline + 1);
        if (readLine(line)) {
            return true;
        }
    }
    return false;
}

// A line is read as the desktop's reader reads it, as C text: what follows a NUL byte counts
// only where that reader looks at the whole line (the end of a group name, the Encoding).
// True where the line is a header or a pair; a failure sets failed_.
bool KeyFileReader::readLine(std::string_view line) {
    if (line.size() > maxKeyFileLineLength) {
        return false;
    }
    std::size_t start = 0;
    while (start < line.size() && isKeyFileSpace(line[start])) {
        ++start;
    }
    line.remove_prefix(start);
    // Most files hold no NUL at all, and then no line needs looking through for one.
    const std::string_view text = hasNul_ ? beforeNul(line) : line;
    if (text.empty() || text.front() == '#') {
        return false;
    }
    if (isGroupHeader(text)) {
        return openGroup(line);
    }
    std::size_t firstBracket = std::string_view::npos;
    const std::size_t equals = findEquals(text, firstBracket);
    if (equals != text.size() && equals != 0) {
        return readPair(text, equals, firstBracket, line);
    }
    failed_ = true;
    return false;
}

bool KeyFileReader::openGroup(std::string_view line) {
    const std::string_view name = beforeNul(line.substr(1, line.rfind(']') - 1));
    if (!isGroupName(name)) {
        failed_ = true;
        return false;
    }
    if (!hasGroup_) {
        hasGroup_ = true;
        firstGroup_ = name;
    }
    group_ = name;
    openedGroup_ = true;
    return true;
}

bool KeyFileReader::readPair(std::string_view text, std::size_t equals, std::size_t firstBracket,
                             std::string_view line) {
    if (!hasGroup_) {
        failed_ = true;
        return false;
    }
    std::size_t keyEnd = equals;
    std::size_t valueStart = equals + 1;
    while (keyEnd > 0 && isKeyFileSpace(text[keyEnd - 1])) {
        --keyEnd;
    }
    const std::string_view written = text.substr(0, keyEnd);
    const std::optional<KeyName> name = parseKeyName(written, firstBracket);
    if (!name) {
        failed_ = true;
        return false;
    }
    while (valueStart < text.size() && isKeyFileSpace(text[valueStart])) {
        ++valueStart;
    }
    // Only the first group's Encoding counts, and it must be UTF-8 to the last byte.
    if (written == "Encoding" && inFirstGroup() &&
        !platform::equalsIgnoringAsciiCase(line.substr(valueStart), requiredEncoding)) {
        failed_ = true;
        return false;
    }
    openedGroup_ = false;
    writtenKey_ = written;
    keyName_ = name->name;
    locale_ = name->locale;
    value_ = text.substr(valueStart);
    return true;
}

} // namespace orvane::xdg
