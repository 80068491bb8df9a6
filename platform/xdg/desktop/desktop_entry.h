#pragma once

#include "platform/name_set.h"
#include "platform/xdg/desktop/kde_desktop_entry.h"
#include "platform/xdg/desktop/key_file_reader.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::xdg {

// Whether entries are read for KDE's rules too, whose keys cost every other query nothing.
enum class EntryReaders { Common, WithKde };

// The translations that count for a Key[locale], each with its rank, best first: the
// desktop's language names up to the first "C", where it takes the untranslated key instead.
class LocaleRanks {
  public:
    explicit LocaleRanks(const std::vector<std::string>& languageNames,
                         EntryReaders readers = EntryReaders::Common);
    [[nodiscard]] std::optional<std::size_t> rankOf(std::string_view locale) const;
    [[nodiscard]] std::size_t size() const { return size_; }
    // The keys of [Desktop Entry] that a desktop file is read for, these translations of Name
    // among them.
    [[nodiscard]] const KeyFilter& entryKeys() const { return entryKeys_; }
    [[nodiscard]] bool readsKdeKeys() const { return readsKdeKeys_; }

  private:
    bool readsKdeKeys_ = false;
    platform::NameMap<std::size_t> ranks_;
    KeyFilter entryKeys_;
    std::size_t size_ = 0;
    std::bitset<256> firstBytes_; // of the names, 0 for the empty one
};

// What the [Desktop Entry] group of a desktop file says of the application it describes:
// each key as GKeyFile reads it (the last line of a key counts; a value that cannot be
// read, being no UTF-8 or holding a bad escape, counts as unset).
// A line of a desktop file passed over for being longer than maxKeyFileLineLength: its key as
// the line begins, and its number, counted from 1.
struct LongLine {
    std::string key;
    std::size_t number = 0;
};

struct DesktopEntry {
    // The file's first group is [Desktop Entry]: without that it is no desktop file.
    bool startsWithDesktopEntry = false;
    bool isApplication = false; // Type=Application
    std::optional<std::string> tryExec;
    std::optional<std::string> exec;
    std::optional<std::string> workingDirectory; // Path
    bool hidden = false;
    // Name in the best language that translates it readably, and the untranslated Name.
    std::optional<std::string> localizedName;
    std::optional<std::string> name;
    // Where entries are read for KDE's rules: the lines of the keys they read, as written.
    KdeEntryKeys kde;
    // The first line passed over for its length, where one was: for the account of a query.
    std::optional<LongLine> longLine;
};

// The keys a scan picks out: the seven every desktop reads, then six that KDE's rules read.
inline constexpr std::size_t entryKeyCount = 13;

// The lines of the keys above as the file writes them, still escaped: views into its text,
// found in one pass. Where a folder is read without its cache, most files are wanted for
// their MimeType alone, and only those that claim a type asked about are decoded whole.
struct DesktopEntryLines {
    bool startsWithDesktopEntry = false;
    // Whether the keys of KDE's rules were picked out, and are to be kept.
    bool kdeKeys = false;
    // Type, TryExec, Exec, Path, Hidden, Name, MimeType, and those of KDE's rules
    // (InitialPreference, AllowDefault, OnlyShowIn, NotShowIn, ServiceTypes,
    // X-KDE-ServiceTypes): the last line of each.
    std::array<std::optional<std::string_view>, entryKeyCount> values;
    // The Name translations, by rank; empty where there is none.
    std::vector<std::optional<std::string_view>> translations;
    std::optional<LongLine> longLine;

    [[nodiscard]] bool hidden() const;
    // The MimeType line as written, still escaped.
    [[nodiscard]] std::optional<std::string_view> mimeTypeLine() const;
};

// Which keys a scan picks out: all of those above, or only those that tell whether the file
// claims a type (MimeType, and Hidden, which withdraws the claim). Either way the whole file
// is checked.
enum class EntryKeys { All, Claims };

// Nothing where the file does not parse.
std::optional<DesktopEntryLines> scanDesktopEntry(std::string_view text, const LocaleRanks& locales,
                                                  EntryKeys keys = EntryKeys::All);
DesktopEntry decodeDesktopEntry(const DesktopEntryLines& lines);
// The same, into `entry`, a new one where it is to stay.
void decodeDesktopEntry(const DesktopEntryLines& lines, DesktopEntry& entry);

// Both in one: nothing where the file does not parse.
std::optional<DesktopEntry> readDesktopEntry(std::string_view text, const LocaleRanks& locales);

} // namespace orvane::xdg
