#include "platform/xdg/desktop/key_value.h"

#include "platform/utf8.h"

#include <algorithm>
#include <limits>

namespace orvane::xdg {
namespace {

constexpr char listSeparator = ';';

// The character that a backslash and `c` stand for, or nothing for an escape that has none
// (in a list the separator too may be escaped).
std::optional<char> escaped(char c, bool inList) {
    switch (c) {
    case 's':
        return ' ';
    case 'n':
        return '\n';
    case 't':
        return '\t';
    case 'r':
        return '\r';
    case '\\':
        return '\\';
    default:
        if (inList && c == listSeparator) {
            return listSeparator;
        }
        return std::nullopt;
    }
}

} // namespace

std::optional<std::string> decodeString(std::string_view raw) {
    if (!platform::isValidUtf8(raw)) {
        return std::nullopt;
    }
    std::string text;
    text.reserve(raw.size());
    // The bytes up to each backslash go in whole.
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const std::size_t run = std::min(raw.find('\\', i), raw.size());
        text.append(raw.substr(i, run - i));
        i = run;
        if (i == raw.size()) {
            break;
        }
        const std::optional<char> c = ++i < raw.size() ? escaped(raw[i], false) : std::nullopt;
        if (!c) {
            return std::nullopt;
        }
        text += *c;
    }
    return text;
}

std::optional<std::vector<std::string>> decodeStringList(std::string_view raw) {
    return decodeStringList(raw, std::numeric_limits<std::size_t>::max(),
                            std::numeric_limits<std::size_t>::max());
}

std::optional<std::vector<std::string>>
decodeStringList(std::string_view raw, std::size_t maxElements, std::size_t maxBytes) {
    if (!platform::isValidUtf8(raw)) {
        return std::nullopt;
    }
    std::vector<std::string> elements;
    std::string element;
    std::size_t bytes = 0;
    const auto keep = [&] {
        if (elements.size() < maxElements && element.size() <= maxBytes - bytes) {
            bytes += element.size();
            elements.push_back(std::move(element));
        }
        element.clear();
    };
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // The bytes of an element up to its end or an escape go in whole: most elements are
        // desktop-file IDs without either.
        std::size_t run = i;
        while (run < raw.size() && raw[run] != listSeparator && raw[run] != '\\') {
            ++run;
        }
        element.append(raw.substr(i, run - i));
        i = run;
        if (i == raw.size()) {
            break;
        }
        if (raw[i] == listSeparator) {
            keep();
        } else {
            // A trailing backslash or an unknown escape makes the whole list unreadable.
            const std::optional<char> c = ++i < raw.size() ? escaped(raw[i], true) : std::nullopt;
            if (!c) {
                return std::nullopt;
            }
            element += *c;
        }
    }
    if (!element.empty()) {
        keep();
    }
    return elements;
}

std::optional<bool> decodeBoolean(std::string_view raw) {
    while (!raw.empty() && isKeyFileSpace(raw.back())) {
        raw.remove_suffix(1);
    }
    if (raw == "true" || raw == "1") {
        return true;
    }
    if (raw == "false" || raw == "0") {
        return false;
    }
    return std::nullopt;
}

} // namespace orvane::xdg
