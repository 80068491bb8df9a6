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

std::optional<DesktopEntry> readDesktopEntry(std::string_view text, const LocaleRanks& locales,
                                             bool withMimeTypes) {
    DesktopEntry entry;
    std::array<std::optional<std::string_view>, keyNames.size()> values;
    std::vector<std::optional<std::string_view>> translations(locales.size());
    KeyFileReader reader(text);
    bool inDesktopEntry = false;
    bool sawGroup = false;
    while (reader.next()) {
        if (reader.openedGroup()) {
            inDesktopEntry = reader.group() == desktopGroup;
            if (!sawGroup) {
                sawGroup = true;
                entry.startsWithDesktopEntry = inDesktopEntry;
            }
            continue;
        }
        if (!inDesktopEntry) {
            continue;
        }
        if (!reader.locale().empty() || reader.keyName() == emptyLocaleName) {
            if (reader.keyName() == keyNames[nameKey] || reader.keyName() == emptyLocaleName) {
                if (const std::optional<std::size_t> rank = locales.rankOf(reader.locale())) {
                    translations[*rank] = reader.value();
                }
            }
            continue;
        }
        for (std::size_t key = 0; key < keyNames.size(); ++key) {
            if (reader.keyName() == keyNames[key]) {
                values[key] = reader.value();
                break;
            }
        }
    }
    if (reader.failed()) {
        return std::nullopt;
    }
    auto decoded = [&values](Key key) {
        return values[key] ? decodeString(*values[key]) : std::nullopt;
    };
    entry.isApplication = decoded(typeKey) == "Application";
    entry.tryExec = decoded(tryExecKey);
    entry.exec = decoded(execKey);
    entry.workingDirectory = decoded(pathKey);
    entry.hidden = values[hiddenKey] && decodeBoolean(*values[hiddenKey]).value_or(false);
    entry.name = decoded(nameKey);
    for (const std::optional<std::string_view>& translation : translations) {
        if (translation) {
            if ((entry.localizedName = decodeString(*translation))) {
                break;
            }
        }
    }
    if (withMimeTypes && values[mimeTypeKey]) {
        entry.mimeTypes =
            decodeStringList(*values[mimeTypeKey]).value_or(std::vector<std::string>{});
    }
    return entry;
}

} // namespace orvane::xdg
