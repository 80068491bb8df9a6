#pragma once

#include "platform/name_set.h"
#include "platform/xdg/desktop/desktop_entry.h"
#include "platform/xdg/desktop/launchability.h"
#include "platform/xdg/query_arena.h"
#include "platform/xdg/registry_limits.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::xdg {

// What one run has learnt of desktop files, by path: each file is read and scanned once,
// by whichever of the registry and the name lookup asks first, and the other takes the
// answer from here.
class DesktopFileStore {
  public:
    DesktopFileStore(const std::vector<std::string>& languageNames, std::string searchPath,
                     EntryReaders readers = EntryReaders::Common)
        : locales_(languageNames, readers), searchPath_(std::move(searchPath)),
          readsLeft_(maxDesktopFilesPerQuery) {}

    // The entry of the desktop file at `path`, read on the first ask; nothing where the file
    // cannot be read or does not parse.
    const DesktopEntry* entry(const std::string& path);
    // Whether anything stands at `path`, as a folder's listing would show it: found by
    // reading it, which the entry then needs no more.
    bool exists(const std::string& path);
    // Whether the application of the file at `path` can be started here, judged once.
    Launchability launchability(const std::string& path);
    // Whether the programs of the TryExec and Exec of the file at `path`, whose entry `read`
    // is, are found here, whatever its Type and Hidden say: KDE's rules judge those themselves.
    bool programsFound(const std::string& path, const DesktopEntry& read);
    // Why the file at `path` was judged not to be listed, as the account of a query tells it;
    // kept only while an account is being written.
    [[nodiscard]] std::string failureOf(const std::string& path) const;
    // The entry the store holds for `path`, reading nothing: for the account of a query.
    [[nodiscard]] const DesktopEntry* heldEntry(const std::string& path) const;
    // Whether one more desktop file may be read in this query, counting it: at most
    // maxDesktopFilesPerQuery, walks included.
    [[nodiscard]] bool takeRead();
    // Keeps the entry of a file that a walk over a folder has already read.
    void remember(const std::string& path, DesktopEntry entry);

    [[nodiscard]] const LocaleRanks& locales() const { return locales_; }
    [[nodiscard]] const std::string& searchPath() const { return searchPath_; }
    // The arena of what the store keeps: its maps, and the look-ups of IDs of a query, which
    // share it so that their blocks lie together (a look-up lives no longer than the store).
    [[nodiscard]] std::pmr::memory_resource* arena() const { return arena_.resource(); }

  private:
    struct Known {
        bool exists = false;
        // Apart, so that a file judged unusable costs little once its entry is let go.
        std::unique_ptr<DesktopEntry> entry;
        std::optional<Launchability> launchability;
        // The entry of an application judged unusable is let go, and read again if asked for.
        bool dropped = false;
        // What the entry counts against the bytes the store may hold.
        std::size_t heldBytes = 0;
    };
    Known& known(const std::string& path);
    // Keeps `entry` for the file at `path` where the store has room for it; otherwise the file
    // stands unread, and the account says why.
    void hold(const std::string& path, Known& file, std::unique_ptr<DesktopEntry>&& entry);
    void release(Known& file);
    bool programFound(std::string_view program, std::optional<std::string_view> workingDirectory);
    // The same, for a check only the account makes: looked for, never remembered.
    [[nodiscard]] bool
    programFoundUnremembered(std::string_view program,
                             std::optional<std::string_view> workingDirectory) const;

    LocaleRanks locales_;
    std::string searchPath_;
    std::size_t readsLeft_;
    std::size_t heldBytesLeft_ = maxHeldDesktopBytes;
    // What a path known costs besides its bytes: the node of the map that holds it.
    static constexpr std::size_t pathCost = 96;
    // The answer for a path past what the store may remember, until the next such path.
    Known unremembered_;
    // Before the maps that take their nodes and keys from it.
    QueryArena arena_;
    ArenaNameMap<Known> files_{arena_.resource()};
    // Why each file judged not to be listed is not, where an account is being written, and
    // why a file that stands there was not read.
    platform::NameMap<std::string> failures_;
    platform::NameMap<std::string> unread_;
    // Notes why a file that stands at `path` is taken as unreadable, where an account is written.
    void noteUnread(const std::string& path, std::string why);
    // Many applications start the same program, which is looked for once; by working
    // directory, a NUL, and program.
    ArenaNameMap<bool> programs_{arena_.resource()};
};

// The account's words for a line of the file at `path` passed over for its length.
std::string longLineText(const std::string& path, const LongLine& line);

// The entry of the desktop file at `path`, read now (at most maxDesktopFileSize bytes).
std::optional<DesktopEntry> readDesktopFile(const std::string& path, const LocaleRanks& locales);
// The same, and whether nothing at all stands at the path, as readNamedFile tells it.
struct NamedEntry {
    std::unique_ptr<DesktopEntry> entry;
    bool missing = false;
    bool tooLarge = false;
};
NamedEntry readDesktopFileAt(const std::string& path, const LocaleRanks& locales);

} // namespace orvane::xdg
