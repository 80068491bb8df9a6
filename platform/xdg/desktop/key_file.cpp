#include "platform/xdg/desktop/key_file.h"

#include "platform/xdg/desktop/key_value.h"
#include "platform/xdg/desktop/locale_variants.h"
#include "platform/xdg/desktop/unicode_alnum.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <unordered_map>

namespace orvane::xdg {
namespace {

// Far longer than any real line (a MimeType or mimeinfo.cache list runs to a few KiB); past
// it the file is malformed rather than a reason to hold more of it at once.
constexpr std::size_t maxLineLength = std::size_t{64} * 1024;

constexpr std::string_view requiredEncoding = "UTF-8";

bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20U || byte == 0x7FU;
}

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return asciiLower(x) == asciiLower(y);
           });
}

// The code point that starts `text` and its length in bytes; nothing for bytes that are not
// strict UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
struct Decoded {
    char32_t codePoint;
    std::size_t length;
};

std::optional<Decoded> decodeUtf8(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text.front());
    if (lead < 0x80U) {
        return Decoded{lead, 1};
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if (lead >= 0xC0U && lead <= 0xDFU) {
        length = 2;
        codePoint = lead & 0x1FU;
        smallest = 0x80;
    } else if (lead >= 0xE0U && lead <= 0xEFU) {
        length = 3;
        codePoint = lead & 0x0FU;
        smallest = 0x800;
    } else if (lead >= 0xF0U && lead <= 0xF7U) {
        length = 4;
        codePoint = lead & 0x07U;
        smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuationByte(text[i])) {
            return std::nullopt;
        }
        codePoint = (codePoint << 6U) | (static_cast<unsigned char>(text[i]) & 0x3FU);
    }
    if (codePoint < smallest || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return std::nullopt;
    }
    return Decoded{codePoint, length};
}

bool isLocaleCharacter(char32_t c) {
    return c == '-' || c == '_' || c == '.' || c == '@' || isLetterOrNumber(c);
}

// A key as the file writes it, split into its name and locale.
struct KeyName {
    std::string key;
    std::string locale;
};

// A name of no '[' or ']' that does not end in a space, then an optional [locale] of letters,
// digits, '-', '_', '.' and '@' that ends the key. Empty brackets keep them in the name.
std::optional<KeyName> parseKeyName(std::string_view written) {
    const std::size_t nameEnd = std::min(written.find_first_of("[]"), written.size());
    if (nameEnd == 0 || written[nameEnd - 1] == ' ') {
        return std::nullopt;
    }
    if (nameEnd == written.size()) {
        return KeyName{std::string(written), {}};
    }
    if (written[nameEnd] == ']') {
        return std::nullopt;
    }
    std::size_t end = nameEnd + 1;
    while (end < written.size() && written[end] != ']') {
        const std::optional<Decoded> c = decodeUtf8(written.substr(end));
        if (!c || !isLocaleCharacter(c->codePoint)) {
            return std::nullopt;
        }
        end += c->length;
    }
    if (end + 1 != written.size()) {
        return std::nullopt;
    }
    std::string_view locale = written.substr(nameEnd + 1, end - nameEnd - 1);
    if (locale.empty()) {
        return KeyName{std::string(written), {}};
    }
    return KeyName{std::string(written.substr(0, nameEnd)), std::string(locale)};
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

class Parser {
  public:
    std::optional<platform::Error> readLine(std::string_view line, std::size_t number);
    std::vector<KeyFile::Group> takeGroups() { return std::move(groups_); }

  private:
    std::optional<platform::Error> openGroup(std::string_view line, std::size_t number);
    std::optional<platform::Error> addPair(std::string_view text, std::string_view line,
                                           std::size_t number);

    std::vector<KeyFile::Group> groups_;
    std::unordered_map<std::string, std::size_t> groupIndex_;
    std::optional<std::size_t> current_;
};

platform::Error lineError(std::size_t number, std::string_view what) {
    return platform::Error{"line " + std::to_string(number) + " " + std::string(what)};
}

// A line is read as the desktop's reader reads it, as C text: what follows a NUL byte counts
// only where that reader looks at the whole line (the end of a group name, the Encoding).
std::optional<platform::Error> Parser::readLine(std::string_view line, std::size_t number) {
    if (line.size() > maxLineLength) {
        return lineError(number, "is too long");
    }
    std::size_t start = 0;
    while (start < line.size() && isKeyFileSpace(line[start])) {
        ++start;
    }
    line.remove_prefix(start);
    const std::string_view text = beforeNul(line);
    if (text.empty() || text.front() == '#') {
        return std::nullopt;
    }
    if (isGroupHeader(text)) {
        return openGroup(line, number);
    }
    const std::size_t equals = text.find('=');
    if (equals != std::string_view::npos && equals != 0) {
        return addPair(text, line, number);
    }
    return lineError(number, "is neither a group header, a key=value pair nor a comment");
}

std::optional<platform::Error> Parser::openGroup(std::string_view line, std::size_t number) {
    const std::string_view name = beforeNul(line.substr(1, line.rfind(']') - 1));
    if (!isGroupName(name)) {
        return lineError(number, "has an invalid group name");
    }
    const auto [found, added] = groupIndex_.try_emplace(std::string(name), groups_.size());
    if (added) {
        groups_.push_back(KeyFile::Group{std::string(name), {}});
    }
    current_ = found->second;
    return std::nullopt;
}

std::optional<platform::Error> Parser::addPair(std::string_view text, std::string_view line,
                                               std::size_t number) {
    if (!current_) {
        return lineError(number, "comes before the first group");
    }
    const std::size_t equals = text.find('=');
    std::size_t keyEnd = equals;
    while (keyEnd > 0 && isKeyFileSpace(text[keyEnd - 1])) {
        --keyEnd;
    }
    const std::string_view written = text.substr(0, keyEnd);
    std::optional<KeyName> name = parseKeyName(written);
    if (!name) {
        return lineError(number, "has an invalid key name");
    }
    std::size_t valueStart = equals + 1;
    while (valueStart < text.size() && isKeyFileSpace(text[valueStart])) {
        ++valueStart;
    }
    // Only the first group's Encoding counts, and it must be UTF-8 to the last byte.
    if (*current_ == 0 && written == "Encoding" &&
        !equalsIgnoringAsciiCase(line.substr(valueStart), requiredEncoding)) {
        return lineError(number, "gives an encoding other than UTF-8");
    }
    groups_[*current_].entries.push_back(KeyFile::Entry{
        std::move(name->key), std::move(name->locale), std::string(text.substr(valueStart))});
    return std::nullopt;
}

// Whether an entry is the one that a key, written as in the file ("Name[de]"), names.
bool entryHasKey(const KeyFile::Entry& entry, std::string_view key) {
    if (entry.locale.empty()) {
        return entry.key == key;
    }
    if (!key.starts_with(entry.key) || !key.ends_with(']')) {
        return false;
    }
    const std::string_view rest = key.substr(entry.key.size());
    return rest.size() == entry.locale.size() + 2 && rest.front() == '[' &&
           rest.substr(1, entry.locale.size()) == entry.locale;
}

// The last entry for the key: a repeated key takes the value of its last line.
const KeyFile::Entry* findEntry(const KeyFile::Group& group, std::string_view key) {
    const auto found = std::find_if(group.entries.rbegin(), group.entries.rend(),
                                    [key](const KeyFile::Entry& e) { return entryHasKey(e, key); });
    return found == group.entries.rend() ? nullptr : &*found;
}

} // namespace

std::string writtenKey(const KeyFile::Entry& entry) {
    return entry.locale.empty() ? entry.key : entry.key + "[" + entry.locale + "]";
}

platform::Result<KeyFile> KeyFile::parse(std::string_view text) {
    Parser parser;
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // Only a line that a line feed ends loses its carriage return.
        if (newline != std::string_view::npos && line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (std::optional<platform::Error> error = parser.readLine(line, ++number)) {
            return *error;
        }
    }
    KeyFile file;
    file.groups_ = parser.takeGroups();
    return file;
}

const KeyFile::Group* KeyFile::group(std::string_view name) const {
    const auto found = std::find_if(groups_.begin(), groups_.end(),
                                    [name](const Group& g) { return g.name == name; });
    return found == groups_.end() ? nullptr : &*found;
}

std::optional<std::string> KeyFile::string(std::string_view group, std::string_view key) const {
    const Group* found = this->group(group);
    const Entry* entry = found == nullptr ? nullptr : findEntry(*found, key);
    return entry == nullptr ? std::nullopt : decodeString(entry->value);
}

std::optional<std::string> KeyFile::localeString(std::string_view group, std::string_view key,
                                                 const std::vector<std::string>& languages) const {
    for (const std::string& language : languages) {
        for (const std::string& variant : localeVariants(language)) {
            if (std::optional<std::string> text =
                    string(group, std::string(key) + "[" + variant + "]")) {
                return text;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> KeyFile::stringList(std::string_view group,
                                                            std::string_view key) const {
    const Group* found = this->group(group);
    const Entry* entry = found == nullptr ? nullptr : findEntry(*found, key);
    return entry == nullptr ? std::nullopt : decodeStringList(entry->value);
}

std::optional<bool> KeyFile::boolean(std::string_view group, std::string_view key) const {
    const Group* found = this->group(group);
    const Entry* entry = found == nullptr ? nullptr : findEntry(*found, key);
    return entry == nullptr ? std::nullopt : decodeBoolean(entry->value);
}

} // namespace orvane::xdg
