#include "platform/xdg/desktop/kde_desktop_entry.h"

#include "platform/ascii.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <limits>
#include <optional>

namespace orvane::xdg {
namespace {

constexpr bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The value as KDE's configuration reader unescapes a line: \s \t \n \r \\ and \xHH undone,
// the escapes the list readers know (\; \,) and any other kept as written.
std::string configValue(std::string_view raw) {
    // The reader trims each line, so blanks at its end are no part of the value.
    raw = trimmed(raw);
    std::string value;
    value.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            value += raw[i];
            continue;
        }
        const char next = raw[i + 1];
        switch (next) {
        case 's':
            value += ' ';
            break;
        case 't':
            value += '\t';
            break;
        case 'n':
            value += '\n';
            break;
        case 'r':
            value += '\r';
            break;
        case '\\':
            value += '\\';
            break;
        case 'x':
            if (i + 3 < raw.size() && hexDigit(raw[i + 2]) >= 0 && hexDigit(raw[i + 3]) >= 0) {
                value += static_cast<char>(hexDigit(raw[i + 2]) * 16 + hexDigit(raw[i + 3]));
                i += 2;
            } else {
                value += "\\x";
            }
            break;
        default:
            value += '\\';
            value += next;
            break;
        }
        ++i;
    }
    return value;
}

// What ends a list: whether its last element counts where it is empty.
enum class LastElement { OnlyWhereNotEmpty, Always };

// `value` split at each `separator` that no '\' escapes, a '\' keeping the byte after it.
std::vector<std::string> splitEscaped(std::string_view value, char separator, LastElement last) {
    std::vector<std::string> elements;
    std::string element;
    bool escaped = false;
    for (const char c : value) {
        if (escaped) {
            element += c;
            escaped = false;
        } else if (c == '\\') {
            escaped = true;
        } else if (c == separator) {
            elements.push_back(std::move(element));
            element.clear();
        } else {
            element += c;
        }
    }
    if (!element.empty() || (last == LastElement::Always && !value.empty())) {
        elements.push_back(std::move(element));
    }
    return elements;
}

// A list as the reader of the Desktop Entry format splits it: at each ';' that no '\' escapes,
// the last element only where it is not empty.
std::vector<std::string> xdgList(std::string_view value) {
    return splitEscaped(value, ';', LastElement::OnlyWhereNotEmpty);
}

// A list as KDE's configuration splits its own lists: at each ',' that no '\' escapes, the last
// element always.
std::vector<std::string> configList(std::string_view value) {
    return splitEscaped(value, ',', LastElement::Always);
}

std::size_t sizeOf(const std::optional<std::string>& value) {
    return value ? value->size() : 0;
}

} // namespace

std::size_t KdeEntryKeys::textSize() const {
    return sizeOf(type) + sizeOf(hidden) + sizeOf(mimeType) + sizeOf(initialPreference) +
           sizeOf(allowDefault) + sizeOf(onlyShowIn) + sizeOf(notShowIn) + sizeOf(serviceTypes) +
           sizeOf(kdeServiceTypes);
}

bool kconfigBoolean(const std::optional<std::string>& raw, bool fallback) {
    if (!raw) {
        return fallback;
    }
    const std::string value = platform::asciiLowercase(trimmed(configValue(*raw)));
    static constexpr std::array<std::string_view, 4> negatives = {"false", "no", "off", "0"};
    return std::find(negatives.begin(), negatives.end(), value) == negatives.end();
}

std::optional<int> qtInteger(std::string_view text) {
    // Nearly every element asked about is a type, which its first byte rules out.
    if (text.empty() || (!isBlank(text.front()) && text.front() != '+' && text.front() != '-' &&
                         (text.front() < '0' || text.front() > '9'))) {
        return std::nullopt;
    }
    text = trimmed(text);
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) {
            return std::nullopt;
        }
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

namespace {

// What the Type is, as KDE's configuration reads it: none counts as an application. Nearly
// every line holds no escape, and is its own value.
enum class TypeKind { Application, Service, Other };

TypeKind typeKind(const KdeEntryKeys& keys) {
    if (!keys.type) {
        return TypeKind::Application;
    }
    std::string decoded;
    std::string_view type = trimmed(*keys.type);
    if (keys.type->find('\\') != std::string::npos) {
        decoded = configValue(*keys.type);
        type = decoded;
    }
    if (type.empty() || type == "Application") {
        return TypeKind::Application;
    }
    return type == "Service" ? TypeKind::Service : TypeKind::Other;
}

} // namespace

bool isServiceType(const KdeEntryKeys& keys) {
    return typeKind(keys) != TypeKind::Other;
}

bool isApplicationType(const KdeEntryKeys& keys) {
    return typeKind(keys) == TypeKind::Application;
}

namespace {

// The claims of a stream of list elements, in order. Under Five a type takes the number that
// follows it as its preference, and "Application" is added at the end for an application
// that does not name it; under Six every element counts, at 1.
class ClaimReader {
  public:
    // Most entries name a type or two of those kept, and "Application".
    static constexpr std::size_t usualClaims = 4;

    ClaimReader(bool five, int initial, const ClaimFilter& keep)
        : five_(five), initial_(initial), keep_(keep) {
        claims_.reserve(usualClaims);
    }

    void element(std::string_view element) {
        if (!five_) {
            claim(element, 1);
            return;
        }
        if (pending_) {
            const std::optional<int> number = qtInteger(element);
            claim(*pending_, number.value_or(initial_));
            pending_.reset();
            if (number) {
                return;
            }
        }
        sawApplication_ = sawApplication_ || element == "Application";
        if (!element.empty()) {
            pending_ = element;
        }
    }

    std::vector<ServiceTypeClaim> finish(bool application) {
        if (pending_) {
            claim(*pending_, initial_);
            pending_.reset();
        }
        if (five_ && application && !sawApplication_) {
            claim("Application", initial_);
        }
        return std::move(claims_);
    }

  private:
    void claim(std::string_view type, int preference) {
        if (const std::optional<std::string_view> kept = keep_(type)) {
            claims_.push_back(ServiceTypeClaim{*kept, preference});
        }
    }

    bool five_;
    int initial_;
    const ClaimFilter& keep_;
    std::optional<std::string_view> pending_;
    bool sawApplication_ = false;
    std::vector<ServiceTypeClaim> claims_;
};

} // namespace

std::vector<ServiceTypeClaim> serviceTypeClaims(const KdeEntryKeys& keys,
                                                KServiceGeneration generation,
                                                const ClaimFilter& keep) {
    const bool five = generation == KServiceGeneration::Five;
    struct Line {
        const std::optional<std::string>* raw;
        char separator;
    };
    const std::array<Line, 3> lines = {Line{five ? &keys.serviceTypes : nullptr, ','},
                                       Line{five ? &keys.kdeServiceTypes : nullptr, ','},
                                       Line{&keys.mimeType, ';'}};
    const int initial = five && keys.initialPreference
                            ? qtInteger(configValue(*keys.initialPreference)).value_or(1)
                            : 1;
    ClaimReader reader(five, initial, keep);
    // Nearly every line holds no escape, and its elements are read in place.
    const bool escaped = std::any_of(lines.begin(), lines.end(), [](const Line& line) {
        return line.raw != nullptr && *line.raw && (*line.raw)->find('\\') != std::string::npos;
    });
    std::vector<std::string> decoded;
    for (const Line& line : lines) {
        if (line.raw == nullptr || !*line.raw) {
            continue;
        }
        if (escaped) {
            const std::string value = configValue(**line.raw);
            std::vector<std::string> elements =
                line.separator == ';' ? xdgList(value) : configList(value);
            decoded.insert(decoded.end(), std::make_move_iterator(elements.begin()),
                           std::make_move_iterator(elements.end()));
            continue;
        }
        std::string_view value = trimmed(**line.raw);
        if (value.empty()) {
            continue;
        }
        for (std::size_t end = value.find(line.separator); end != std::string_view::npos;
             end = value.find(line.separator)) {
            reader.element(value.substr(0, end));
            value.remove_prefix(end + 1);
        }
        // The Desktop Entry lists drop an empty last element; KDE's own lists keep it.
        if (!value.empty() || line.separator == ',') {
            reader.element(value);
        }
    }
    for (const std::string& element : decoded) {
        reader.element(element);
    }
    return reader.finish(five && isApplicationType(keys));
}

bool shownInDesktops(const KdeEntryKeys& keys, const std::vector<std::string>& desktops) {
    static const std::vector<std::string> kdeAlone{"KDE"};
    const std::vector<std::string>& current = desktops.empty() ? kdeAlone : desktops;
    const auto names = [](const std::string& raw) {
        // A plain split at every ';', escapes and all.
        std::vector<std::string> elements;
        const std::string value = configValue(raw);
        std::size_t start = 0;
        while (true) {
            const std::size_t end = value.find(';', start);
            elements.push_back(value.substr(start, end - start));
            if (end == std::string::npos) {
                return elements;
            }
            start = end + 1;
        }
    };
    const auto namesAny = [&current](const std::vector<std::string>& list) {
        return std::any_of(current.begin(), current.end(), [&list](const std::string& desktop) {
            return std::find(list.begin(), list.end(), desktop) != list.end();
        });
    };
    if (keys.onlyShowIn) {
        return namesAny(names(*keys.onlyShowIn));
    }
    if (keys.notShowIn) {
        return !namesAny(names(*keys.notShowIn));
    }
    return true;
}

bool allowsDefault(const KdeEntryKeys& keys) {
    return kconfigBoolean(keys.allowDefault, true);
}

} // namespace orvane::xdg
