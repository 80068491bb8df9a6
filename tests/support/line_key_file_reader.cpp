#include "tests/support/line_key_file_reader.h"

#include "platform/ascii.h"
#include "platform/utf8.h"
#include "platform/xdg/desktop/key_value.h"
#include "platform/xdg/desktop/letter_or_number.h"

#include <algorithm>
#include <array>

namespace orvane::xdg {
namespace {

constexpr std::string_view requiredEncoding = "UTF-8";
constexpr std::string_view encodingKey = "Encoding";

using ByteTable = std::array<bool, 256>;

template <typename Predicate> constexpr ByteTable byteTable(Predicate holds) {
    ByteTable table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        table[byte] = holds(static_cast<unsigned char>(byte));
    }
    return table;
}

// What ends the name part of a key: '=' ends the key, '[' opens its locale, a ']' has no place
// there, and a NUL ends the line's text.
constexpr ByteTable keyStops =
    byteTable([](unsigned char c) { return c == '=' || c == '[' || c == ']' || c == '\0'; });
// The ASCII characters of a locale.
constexpr ByteTable asciiLocaleBytes = byteTable([](unsigned char c) {
    return c == '-' || c == '_' || c == '.' || c == '@' || (c >= '0' && c <= '9') ||
           (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
});

bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20U || byte == 0x7FU;
}

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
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

std::string_view beforeNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

// Where the first byte of `keyStops` is in the line, or its size.
std::size_t firstKeyStop(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && !keyStops[static_cast<unsigned char>(line[i])]) {
        ++i;
    }
    return i;
}

// The end of the locale that starts at `start`: letters and digits of any script, '-', '_',
// '.' and '@'; nothing where a byte that is none of those comes first.
std::size_t localeEnd(std::string_view line, std::size_t start) {
    std::size_t end = start;
    while (end < line.size()) {
        const auto byte = static_cast<unsigned char>(line[end]);
        if (asciiLocaleBytes[byte]) {
            ++end;
            continue;
        }
        if (byte < 0x80) {
            break;
        }
        const std::optional<platform::CodePoint> c = platform::decodeUtf8(line.substr(end));
        if (!c || !isLetterOrNumber(c->value)) {
            break;
        }
        end += c->length;
    }
    return end;
}

std::size_t skipBlanks(std::string_view line, std::size_t i) {
    while (i < line.size() && isKeyFileSpace(line[i])) {
        ++i;
    }
    return i;
}

} // namespace

// A line is read as the desktop's reader reads it, as C text: what follows a NUL byte counts
// only where that reader looks at the whole line (the end of a group name, the Encoding).
// True where the line is a header or a pair; a failure sets failed_.
bool LineKeyFileReader::readLine(std::string_view line) {
    line.remove_prefix(skipBlanks(line, 0));
    // A line of blanks, a comment, or one whose text a NUL ends before it starts.
    if (line.empty() || line.front() == '#' || line.front() == '\0') {
        return false;
    }
    if (line.front() == '[') {
        // What is not a header here cannot be a pair either: its key would start with '['.
        const std::string_view text = hasNul_ ? beforeNul(line) : line;
        failed_ = !isGroupHeader(text);
        return !failed_ && openGroup(line);
    }
    failed_ = !readPair(line);
    return !failed_;
}

bool LineKeyFileReader::openGroup(std::string_view line) {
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

// A name of no '[' or ']' that does not end in a space, then an optional [locale] that ends
// the key; blanks around the key and before the value go. Empty brackets keep them in the
// name. False where the line is no such pair, or one that the file may not hold.
bool LineKeyFileReader::readPair(std::string_view line) {
    if (!hasGroup_) {
        return false;
    }
    const std::size_t nameEnd = firstKeyStop(line);
    if (nameEnd == 0 || nameEnd == line.size()) {
        return false;
    }
    std::size_t equals = nameEnd;
    std::size_t keyEnd = nameEnd;
    std::string_view locale;
    if (line[nameEnd] == '[') {
        if (line[nameEnd - 1] == ' ') {
            return false;
        }
        const std::size_t close = localeEnd(line, nameEnd + 1);
        if (close == line.size() || line[close] != ']') {
            return false;
        }
        keyEnd = close + 1;
        equals = skipBlanks(line, keyEnd);
        locale = line.substr(nameEnd + 1, close - nameEnd - 1);
    } else {
        while (isKeyFileSpace(line[keyEnd - 1])) {
            --keyEnd;
        }
    }
    if (equals == line.size() || line[equals] != '=') {
        return false;
    }
    const std::string_view written = line.substr(0, keyEnd);
    const std::size_t valueStart = skipBlanks(line, equals + 1);
    // Only the first group's Encoding counts, and it must be UTF-8 to the last byte.
    if (written == encodingKey && inFirstGroup() &&
        !platform::equalsIgnoringAsciiCase(line.substr(valueStart), requiredEncoding)) {
        return false;
    }
    openedGroup_ = false;
    writtenKey_ = written;
    keyName_ = locale.empty() ? written : written.substr(0, nameEnd);
    locale_ = locale;
    value_ = line.substr(valueStart);
    if (hasNul_) {
        value_ = beforeNul(value_);
    }
    return true;
}

bool LineKeyFileReader::readNextLine() {
    const std::size_t newline = rest_.find('\n');
    std::string_view line = rest_.substr(0, newline);
    // Only a line that a line feed ends loses its carriage return.
    if (newline != std::string_view::npos && line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    rest_.remove_prefix(newline == std::string_view::npos ? rest_.size() : newline + 1);
    return line.size() <= maxKeyFileLineLength && readLine(line);
}

} // namespace orvane::xdg
