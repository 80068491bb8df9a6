#include "platform/xdg/desktop/desktop_entry.h"

#include "platform/xdg/desktop/key_file_reader.h"
#include "platform/xdg/desktop/key_value.h"

#include <array>

namespace orvane::xdg {
namespace {

constexpr std::string_view desktopGroup = "Desktop Entry";

// The untranslated keys read, in the order of `keyNames`.
enum Key : std::size_t { typeKey, tryExecKey, execKey, pathKey, hiddenKey, nameKey, mimeTypeKey };
constexpr std::array<std::string_view, 7> keyNames = {"Type",   "TryExec", "Exec",    "Path",
                                                      "Hidden", "Name",    "MimeType"};

// The key that an empty language name selects: the desktop asks for "Name[" + "" + "]".
constexpr std::string_view emptyLocaleName = "Name[]";

} // namespace

LocaleRanks::LocaleRanks(const std::vector<std::string>& languageNames) {
    for (const std::string& name : languageNames) {
        if (name == "C") {
            break;
        }
        // A name given twice keeps its first, better rank.
        ranks_.emplace(name, size_++);
    }
}

std::optional<std::size_t> LocaleRanks::rankOf(std::string_view locale) const {
    const auto found = ranks_.find(locale);
    return found == ranks_.end() ? std::nullopt : std::optional<std::size_t>(found->second);
}

std::optional<DesktopEntryLines> scanDesktopEntry(std::string_view text,
                                                  const LocaleRanks& locales) {
    DesktopEntryLines lines;
    lines.translations.resize(locales.size());
    KeyFileReader reader(text);
    bool inDesktopEntry = false;
    bool sawGroup = false;
    while (reader.next()) {
        if (reader.openedGroup()) {
            inDesktopEntry = reader.group() == desktopGroup;
            if (!sawGroup) {
                sawGroup = true;
                lines.startsWithDesktopEntry = inDesktopEntry;
            }
            continue;
        }
        if (!inDesktopEntry) {
            continue;
        }
        if (!reader.locale().empty() || reader.keyName() == emptyLocaleName) {
            if (reader.keyName() == keyNames[nameKey] || reader.keyName() == emptyLocaleName) {
                if (const std::optional<std::size_t> rank = locales.rankOf(reader.locale())) {
                    lines.translations[*rank] = reader.value();
                }
            }
            continue;
        }
        for (std::size_t key = 0; key < keyNames.size(); ++key) {
            if (reader.keyName() == keyNames[key]) {
                lines.values[key] = reader.value();
                break;
            }
        }
    }
    if (reader.failed()) {
        return std::nullopt;
    }
    return lines;
}

bool DesktopEntryLines::hidden() const {
    return values[hiddenKey] && decodeBoolean(*values[hiddenKey]).value_or(false);
}

std::vector<std::string> DesktopEntryLines::mimeTypes() const {
    return values[mimeTypeKey]
               ? decodeStringList(*values[mimeTypeKey]).value_or(std::vector<std::string>{})
               : std::vector<std::string>{};
}

DesktopEntry decodeDesktopEntry(const DesktopEntryLines& lines, bool withMimeTypes) {
    auto decoded = [&lines](Key key) {
        return lines.values[key] ? decodeString(*lines.values[key]) : std::nullopt;
    };
    DesktopEntry entry;
    entry.startsWithDesktopEntry = lines.startsWithDesktopEntry;
    entry.isApplication = decoded(typeKey) == "Application";
    entry.tryExec = decoded(tryExecKey);
    entry.exec = decoded(execKey);
    entry.workingDirectory = decoded(pathKey);
    entry.hidden = lines.hidden();
    entry.name = decoded(nameKey);
    for (const std::optional<std::string_view>& translation : lines.translations) {
        if (translation) {
            if ((entry.localizedName = decodeString(*translation))) {
                break;
            }
        }
    }
    if (withMimeTypes) {
        entry.mimeTypes = lines.mimeTypes();
    }
    return entry;
}

std::optional<DesktopEntry> readDesktopEntry(std::string_view text, const LocaleRanks& locales,
                                             bool withMimeTypes) {
    const std::optional<DesktopEntryLines> lines = scanDesktopEntry(text, locales);
    if (!lines) {
        return std::nullopt;
    }
    return decodeDesktopEntry(*lines, withMimeTypes);
}

} // namespace orvane::xdg
