#include "platform/xdg/desktop/desktop_entry.h"

#include "platform/xdg/desktop/key_file_reader.h"
#include "platform/xdg/desktop/key_value.h"

#include <algorithm>
#include <array>

namespace orvane::xdg {
namespace {

constexpr std::string_view desktopGroup = "Desktop Entry";

// The untranslated keys read, in the order of `keyNames`.
enum Key : std::size_t {
    typeKey,
    tryExecKey,
    execKey,
    pathKey,
    hiddenKey,
    nameKey,
    mimeTypeKey,
    // Read under KDE's rules only.
    initialPreferenceKey,
    allowDefaultKey,
    onlyShowInKey,
    notShowInKey,
    serviceTypesKey,
    kdeServiceTypesKey,
};
constexpr std::array<std::string_view, entryKeyCount> keyNames = {"Type",
                                                                  "TryExec",
                                                                  "Exec",
                                                                  "Path",
                                                                  "Hidden",
                                                                  "Name",
                                                                  "MimeType",
                                                                  "InitialPreference",
                                                                  "AllowDefault",
                                                                  "OnlyShowIn",
                                                                  "NotShowIn",
                                                                  "ServiceTypes",
                                                                  "X-KDE-ServiceTypes"};
// The keys every desktop reads come first.
constexpr std::size_t commonKeyCount = initialPreferenceKey;

// The key that an empty language name selects: g_key_file_get_locale_string asks for "Name[" + "" +
// "]".
constexpr std::string_view emptyLocaleName = "Name[]";

// The key a line without a locale sets, if it is one read here. Most lines of a desktop file
// set other keys, and their first byte tells most of them apart before any comparison.
std::optional<Key> keyNamed(std::string_view name) {
    switch (name.front()) {
    case 'I':
        return name == keyNames[initialPreferenceKey] ? std::optional(initialPreferenceKey)
                                                      : std::nullopt;
    case 'A':
        return name == keyNames[allowDefaultKey] ? std::optional(allowDefaultKey) : std::nullopt;
    case 'O':
        return name == keyNames[onlyShowInKey] ? std::optional(onlyShowInKey) : std::nullopt;
    case 'S':
        return name == keyNames[serviceTypesKey] ? std::optional(serviceTypesKey) : std::nullopt;
    case 'X':
        return name == keyNames[kdeServiceTypesKey] ? std::optional(kdeServiceTypesKey)
                                                    : std::nullopt;
    case 'T':
        return name == keyNames[typeKey]      ? std::optional(typeKey)
               : name == keyNames[tryExecKey] ? std::optional(tryExecKey)
                                              : std::nullopt;
    case 'E':
        return name == keyNames[execKey] ? std::optional(execKey) : std::nullopt;
    case 'P':
        return name == keyNames[pathKey] ? std::optional(pathKey) : std::nullopt;
    case 'H':
        return name == keyNames[hiddenKey] ? std::optional(hiddenKey) : std::nullopt;
    case 'N':
        return name == keyNames[nameKey]        ? std::optional(nameKey)
               : name == keyNames[notShowInKey] ? std::optional(notShowInKey)
                                                : std::nullopt;
    case 'M':
        return name == keyNames[mimeTypeKey] ? std::optional(mimeTypeKey) : std::nullopt;
    default:
        return std::nullopt;
    }
}

// The keys of the groups other than [Desktop Entry]: none.
const KeyFilter& noKeys() {
    static const KeyFilter filter;
    return filter;
}

const KeyFilter& claimKeys() {
    static const KeyFilter filter = [] {
        KeyFilter keys;
        keys.add(keyNames[mimeTypeKey]);
        keys.add(keyNames[hiddenKey]);
        return keys;
    }();
    return filter;
}

std::size_t firstByteOf(std::string_view locale) {
    return locale.empty() ? 0 : static_cast<unsigned char>(locale.front());
}

} // namespace

LocaleRanks::LocaleRanks(const std::vector<std::string>& languageNames, EntryReaders readers) {
    readsKdeKeys_ = readers == EntryReaders::WithKde;
    const std::size_t keys = readsKdeKeys_ ? keyNames.size() : commonKeyCount;
    for (std::size_t key = 0; key < keys; ++key) {
        entryKeys_.add(keyNames[key]);
    }
    entryKeys_.add(emptyLocaleName);
    for (const std::string& name : languageNames) {
        if (name == "C") {
            break;
        }
        // A name given twice keeps its first, better rank.
        if (ranks_.emplace(name, size_).second) {
            entryKeys_.add(std::string(keyNames[nameKey]) + "[" + name + "]");
        }
        ++size_;
        firstBytes_.set(firstByteOf(name));
    }
}

std::optional<std::size_t> LocaleRanks::rankOf(std::string_view locale) const {
    // Most translations are into languages not asked for, and their first byte rules most of
    // them out before any hashing.
    if (!firstBytes_.test(firstByteOf(locale))) {
        return std::nullopt;
    }
    const auto found = ranks_.find(locale);
    return found == ranks_.end() ? std::nullopt : std::optional<std::size_t>(found->second);
}

namespace {

// The line that starts at `start`: its key, as far as the first '=' or '[' within the first
// bytes of it, and its number, counted once a line is passed over, which is rare.
LongLine longLineAt(std::string_view text, std::size_t start) {
    // Enough of a key to name it; a key file's own keys are a few dozen bytes at most.
    constexpr std::size_t keyShown = 64;
    std::string_view key = text.substr(start, keyShown);
    key = key.substr(0, std::min(key.find('='), key.find('[')));
    const auto before = static_cast<std::size_t>(
        std::count(text.begin(), text.begin() + static_cast<long>(start), '\n'));
    return LongLine{std::string(key), before + 1};
}

} // namespace

std::optional<DesktopEntryLines> scanDesktopEntry(std::string_view text, const LocaleRanks& locales,
                                                  EntryKeys keys) {
    const KeyFilter& entryKeys = keys == EntryKeys::All ? locales.entryKeys() : claimKeys();
    DesktopEntryLines lines;
    lines.kdeKeys = keys == EntryKeys::All && locales.readsKdeKeys();
    KeyFileReader reader(text, &noKeys());
    bool inDesktopEntry = false;
    bool sawGroup = false;
    auto translate = [&lines, &locales](std::string_view locale, std::string_view value) {
        if (const std::optional<std::size_t> rank = locales.rankOf(locale)) {
            // Sized on the first translation that counts: most files have none.
            lines.translations.resize(locales.size());
            lines.translations[*rank] = value;
        }
    };
    while (reader.next()) {
        if (reader.openedGroup()) {
            inDesktopEntry = reader.group() == desktopGroup;
            reader.setFilter(inDesktopEntry ? &entryKeys : &noKeys());
            if (!sawGroup) {
                sawGroup = true;
                lines.startsWithDesktopEntry = inDesktopEntry;
            }
            continue;
        }
        if (!inDesktopEntry) {
            continue;
        }
        if (!reader.locale().empty()) {
            if (reader.keyName() == keyNames[nameKey]) {
                translate(reader.locale(), reader.value());
            }
        } else if (const std::optional<Key> key = keyNamed(reader.keyName())) {
            lines.values[*key] = reader.value();
        } else if (reader.keyName() == emptyLocaleName) {
            translate({}, reader.value());
        }
    }
    if (reader.failed()) {
        return std::nullopt;
    }
    if (const std::optional<std::size_t> start = reader.firstLongLine()) {
        lines.longLine = longLineAt(text, *start);
    }
    return lines;
}

bool DesktopEntryLines::hidden() const {
    return values[hiddenKey] && decodeBoolean(*values[hiddenKey]).value_or(false);
}

std::optional<std::string_view> DesktopEntryLines::mimeTypeLine() const {
    return values[mimeTypeKey];
}

DesktopEntry decodeDesktopEntry(const DesktopEntryLines& lines) {
    DesktopEntry entry;
    decodeDesktopEntry(lines, entry);
    return entry;
}

void decodeDesktopEntry(const DesktopEntryLines& lines, DesktopEntry& entry) {
    auto decoded = [&lines](Key key) {
        return lines.values[key] ? decodeString(*lines.values[key]) : std::nullopt;
    };
    entry.startsWithDesktopEntry = lines.startsWithDesktopEntry;
    entry.isApplication = decoded(typeKey) == "Application";
    entry.tryExec = decoded(tryExecKey);
    entry.exec = decoded(execKey);
    entry.workingDirectory = decoded(pathKey);
    entry.hidden = lines.hidden();
    entry.longLine = lines.longLine;
    entry.name = decoded(nameKey);
    for (const std::optional<std::string_view>& translation : lines.translations) {
        if (translation) {
            if ((entry.localizedName = decodeString(*translation))) {
                break;
            }
        }
    }
    if (lines.kdeKeys) {
        const auto raw = [&lines](Key key) {
            return lines.values[key] ? std::optional<std::string>(*lines.values[key])
                                     : std::nullopt;
        };
        KdeEntryKeys& kde = entry.kde;
        kde.type = raw(typeKey);
        kde.hidden = raw(hiddenKey);
        kde.mimeType = raw(mimeTypeKey);
        kde.initialPreference = raw(initialPreferenceKey);
        kde.allowDefault = raw(allowDefaultKey);
        kde.onlyShowIn = raw(onlyShowInKey);
        kde.notShowIn = raw(notShowInKey);
        kde.serviceTypes = raw(serviceTypesKey);
        kde.kdeServiceTypes = raw(kdeServiceTypesKey);
    }
}

std::optional<DesktopEntry> readDesktopEntry(std::string_view text, const LocaleRanks& locales) {
    const std::optional<DesktopEntryLines> lines = scanDesktopEntry(text, locales);
    if (!lines) {
        return std::nullopt;
    }
    std::optional<DesktopEntry> entry(std::in_place);
    decodeDesktopEntry(*lines, *entry);
    return entry;
}

} // namespace orvane::xdg
