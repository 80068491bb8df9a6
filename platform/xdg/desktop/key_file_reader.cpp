#include "platform/xdg/desktop/key_file_reader.h"

#include "platform/ascii.h"
#include "platform/utf8.h"
#include "platform/xdg/desktop/key_value.h"
#include "platform/xdg/desktop/letter_or_number.h"

#include <algorithm>
#include <array>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Every line of every file goes through these, so each byte costs one look-up.
// What ends the name part of a key: '=' ends the key, '[' opens its locale, a ']' has no place
// there, and a NUL ends the line's text.
constexpr ByteTable keyStops =
    byteTable([](unsigned char c) { return c == '=' || c == '[' || c == ']' || c == '\0'; });
// The same in a text that holds no NUL, read without cutting the line out: the line feed ends
// the line, and a key with none of the others before it.
constexpr ByteTable plainKeyStops =
    byteTable([](unsigned char c) { return c == '=' || c == '[' || c == ']' || c == '\n'; });
// The first bytes of a line that can only start a key: no blank, comment, header or stop.
constexpr ByteTable plainKeyStarts = byteTable([](unsigned char c) {
    return !isKeyFileSpace(static_cast<char>(c)) && c != '#' && c != '[' && c != '\0' &&
           !plainKeyStops[c];
});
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
// there too, as GKeyFile steps over them character by character.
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

#if defined(__SSE2__)
// Bit i set where byte i of the sixteen at `p` is `byte`.
unsigned matches(const char* p, __m128i byte) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, byte)));
}

// Bit i set where byte i of the sixteen at `p` is one of `Bytes`: the comparisons are joined
// before their one mask is taken.
template <char... Bytes> unsigned matchesAny(const char* p) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i any = (_mm_cmpeq_epi8(block, _mm_set1_epi8(Bytes)) | ...);
    return static_cast<unsigned>(_mm_movemask_epi8(any));
}
#endif

// Where the first byte that `stops` holds is in the text from `from` on, or the text's size:
// sixteen bytes at a time where the processor can, as every line of every file goes through
// here. `Bytes` are those bytes, for the blocks.
template <char... Bytes>
std::size_t firstOf(std::string_view text, std::size_t from, const ByteTable& stops) {
    std::size_t i = from;
#if defined(__SSE2__)
    for (; i + sizeof(__m128i) <= text.size(); i += sizeof(__m128i)) {
        const char* block = text.data() + i;
        if (const unsigned mask = matchesAny<Bytes...>(block); mask != 0) {
            return i + static_cast<std::size_t>(std::countr_zero(mask));
        }
    }
#endif
    while (i < text.size() && !stops[static_cast<unsigned char>(text[i])]) {
        ++i;
    }
    return i;
}

// Where the first byte of `keyStops` is in the line, or its size.
std::size_t firstKeyStop(std::string_view line) {
    return firstOf<'=', '[', ']', '\0'>(line, 0, keyStops);
}

// Where the next line feed is from `from` on, or the text's size: sixteen bytes at a time
// for the few blocks of a desktop file's line, then the C library's search, which the
// kilobytes of a list's lines repay.
[[gnu::always_inline]] inline std::size_t nextNewline(std::string_view text, std::size_t from) {
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i newline = _mm_set1_epi8('\n');
    constexpr std::size_t block = sizeof(__m128i);
    for (std::size_t steps = 0; steps < 4 && i + block <= text.size(); ++steps, i += block) {
        if (const unsigned mask = matches(text.substr(i).data(), newline); mask != 0) {
            return i + static_cast<std::size_t>(std::countr_zero(mask));
        }
    }
#endif
    const std::size_t found = text.find('\n', i);
    return found == std::string_view::npos ? text.size() : found;
}

// The end of the ASCII locale of a bracketed key that starts at `from`: the first byte from
// there that no ASCII locale holds, or the text's size. A pair of the common shape is read
// in one pass where its locale is ASCII; any other line takes the long way.
[[gnu::always_inline]] inline std::size_t asciiLocaleEnd(std::string_view text, std::size_t from) {
    while (from < text.size() && asciiLocaleBytes[static_cast<unsigned char>(text[from])]) {
        ++from;
    }
    return from;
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

// A line is read as GKeyFile reads it, as C text: what follows a NUL byte counts
// only where that reader looks at the whole line (the end of a group name, the Encoding).
// True where the line is a header or a pair given; a failure sets failed_.
[[gnu::always_inline]] inline bool KeyFileReader::readLine(std::string_view line) {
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
    const std::optional<bool> given = readPair(line);
    failed_ = !given;
    return given.value_or(false);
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

// A name of no '[' or ']' that does not end in a space, then an optional [locale] that ends
// the key; blanks around the key and before the value go. Empty brackets keep them in the
// name. Nothing where the line is no such pair, or one that the file may not hold; otherwise
// whether the filter lets it be given.
[[gnu::always_inline]] inline std::optional<bool> KeyFileReader::readPair(std::string_view line) {
    if (!hasGroup_) {
        return std::nullopt;
    }
    const std::size_t nameEnd = firstKeyStop(line);
    if (nameEnd == 0 || nameEnd == line.size()) {
        return std::nullopt;
    }
    std::size_t equals = nameEnd;
    std::size_t keyEnd = nameEnd;
    std::string_view locale;
    if (line[nameEnd] == '[') {
        if (line[nameEnd - 1] == ' ') {
            return std::nullopt;
        }
        const std::size_t close = localeEnd(line, nameEnd + 1);
        if (close == line.size() || line[close] != ']') {
            return std::nullopt;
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
        return std::nullopt;
    }
    const std::string_view written = line.substr(0, keyEnd);
    const std::string_view value = line.substr(skipBlanks(line, equals + 1));
    if (badEncoding(written, value)) {
        return std::nullopt;
    }
    if (filter_ != nullptr && !filter_->mayHold(written)) {
        return false;
    }
    setPair(written, locale.empty() ? written : written.substr(0, nameEnd), locale,
            hasNul_ ? beforeNul(value) : value);
    return true;
}

// Only the first group's Encoding counts, and it must be UTF-8 to the last byte of the line.
bool KeyFileReader::badEncoding(std::string_view written, std::string_view value) const {
    return written == encodingKey && inFirstGroup() &&
           !platform::equalsIgnoringAsciiCase(value, requiredEncoding);
}

// Whether a pair of this key, as written, is read whole: one the filter may hold, or an
// Encoding, which may fail the file.
[[gnu::always_inline]] inline bool KeyFileReader::wanted(const KeyFilter& filter,
                                                         std::string_view written) {
    return filter.mayHold(written) || written == encodingKey;
}

void KeyFileReader::setPair(std::string_view written, std::string_view name,
                            std::string_view locale, std::string_view value) {
    openedGroup_ = false;
    writtenKey_ = written;
    keyName_ = name;
    locale_ = locale;
    value_ = value;
}

// The lines of a real file are nearly all of this shape, and take no more than the scans for
// the key's end and the line's: a key that starts at the line's start, then '=' or a locale
// of ASCII characters in brackets and '=', in a text without NUL. Every check is that of
// readLine and readPair for such a line, in the same order; a pair the filter rules out
// needs no more than its line's end.
[[gnu::always_inline]] inline std::optional<bool> KeyFileReader::readPlainPair() {
    const std::size_t start = position_;
    const std::size_t size = text_.size();
    const std::size_t stop = firstOf<'=', '[', ']', '\n'>(text_, start, plainKeyStops);
    if (!hasGroup_ || stop == size) {
        return std::nullopt;
    }
    std::size_t keyEnd = stop;
    std::size_t valueStart = stop + 1;
    std::string_view locale;
    const bool bracketed = text_[stop] == '[';
    if (bracketed) {
        if (text_[stop - 1] == ' ') {
            return std::nullopt;
        }
        const std::size_t close = asciiLocaleEnd(text_, stop + 1);
        if (close + 1 >= size || text_[close] != ']' || text_[close + 1] != '=') {
            return std::nullopt;
        }
        locale = text_.substr(stop + 1, close - stop - 1);
        keyEnd = close + 1;
        valueStart = close + 2;
    } else if (text_[stop] != '=') {
        return std::nullopt;
    }
    const std::string_view name = text_.substr(start, stop - start);
    if (!bracketed) {
        // The line's first byte is no blank, so the trimming stops there.
        while (isKeyFileSpace(text_[keyEnd - 1])) {
            --keyEnd;
        }
    }
    // Blanks before the value go; the line's own end is no blank here, it ends the value.
    while (valueStart < size && text_[valueStart] != '\n' && isKeyFileSpace(text_[valueStart])) {
        ++valueStart;
    }
    const std::size_t newline = nextNewline(text_, valueStart);
    std::size_t end = newline;
    if (newline < size && text_[end - 1] == '\r') {
        --end;
    }
    position_ = newline < size ? newline + 1 : size;
    if (end - start > maxLineLength_) {
        if (!firstLongLine_) {
            firstLongLine_ = start;
        }
        return false;
    }
    // A CR that the blanks took is the one that the line feed takes.
    valueStart = std::min(valueStart, end);
    const std::string_view written = text_.substr(start, keyEnd - start);
    const std::string_view value = text_.substr(valueStart, end - valueStart);
    if (badEncoding(written, value)) {
        failed_ = true;
        return false;
    }
    if (filter_ != nullptr && !filter_->mayHold(written)) {
        return false;
    }
    setPair(written, locale.empty() ? written : name, locale, value);
    return true;
}

[[gnu::always_inline]] inline bool KeyFileReader::readNextLine() {
    if (!hasNul_ && plainKeyStarts[static_cast<unsigned char>(text_[position_])]) {
        if (const std::optional<bool> pair = readPlainPair()) {
            return *pair;
        }
    }
    const std::size_t newline = nextNewline(text_, position_);
    std::string_view line = text_.substr(position_, newline - position_);
    // Only a line that a line feed ends loses its carriage return.
    if (newline < text_.size() && line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    const std::size_t start = position_;
    position_ = newline < text_.size() ? newline + 1 : text_.size();
    if (line.size() > maxLineLength_) {
        if (!firstLongLine_) {
            firstLongLine_ = start;
        }
        return false;
    }
    return readLine(line);
}

bool KeyFileReader::next() {
    while (!failed_ && position_ < text_.size()) {
        if (filter_ != nullptr && !hasNul_) {
            skipUnwantedPairs();
            if (position_ == text_.size()) {
                break;
            }
        }
        if (readNextLine()) {
            return true;
        }
    }
    return false;
}

// Most lines of a file are pairs of a key that the caller does not want (the translations of
// a desktop file, the other types of a list): each is checked as readPlainPair checks it, in
// a loop of its own. Any other line is left where it starts, for readNextLine: a header, a
// blank or comment, a wanted or Encoding key, or one that may be malformed.
void KeyFileReader::skipUnwantedPairs() {
    const std::string_view text = text_;
    const KeyFilter& filter = *filter_;
    std::size_t position = position_;
    if (!hasGroup_) {
        return;
    }
    while (position < text.size() && plainKeyStarts[static_cast<unsigned char>(text[position])]) {
        const auto first = static_cast<unsigned char>(text[position]);
        const std::size_t stop = firstOf<'=', '[', ']', '\n'>(text, position, plainKeyStops);
        if (stop == text.size()) {
            break;
        }
        std::size_t keyEnd = stop;
        if (text[stop] == '[') {
            const std::size_t close = asciiLocaleEnd(text, stop + 1);
            if (text[stop - 1] == ' ' || close + 1 >= text.size() || text[close] != ']' ||
                text[close + 1] != '=') {
                break;
            }
            keyEnd = close + 1;
        } else if (text[stop] != '=' || isKeyFileSpace(text[stop - 1])) {
            // A key with blanks before its '=' is given trimmed, by readPlainPair.
            break;
        }
        // Most keys are ruled out by their first byte, before they are cut out of the text.
        const std::size_t keySize = keyEnd - position;
        if ((filter.mayStartWith(first) || keySize == encodingKey.size()) &&
            wanted(filter, text.substr(position, keySize))) {
            break;
        }
        const std::size_t newline = nextNewline(text, keyEnd + 1);
        position = newline < text.size() ? newline + 1 : text.size();
    }
    position_ = position;
}

// Every first byte and every slot: whatever a key is, its mark is set.
KeyFilter KeyFilter::everyKey() {
    KeyFilter filter;
    filter.firstBytes_.fill(true);
    filter.slots_.set();
    return filter;
}

} // namespace orvane::xdg
