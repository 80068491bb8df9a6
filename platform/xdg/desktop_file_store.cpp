#include "platform/xdg/desktop_file_store.h"

#include "platform/explanation.h"
#include "platform/xdg/files/read_file.h"
#include "platform/xdg/registry_limits.h"

#include <sys/stat.h>

namespace orvane::xdg {

std::optional<DesktopEntry> readDesktopFile(const std::string& path, const LocaleRanks& locales) {
    const std::optional<FileText> text = readSmallFile(path, maxDesktopFileSize);
    if (!text) {
        return std::nullopt;
    }
    return readDesktopEntry(text->view(), locales);
}

NamedEntry readDesktopFileAt(const std::string& path, const LocaleRanks& locales) {
    const NamedFile file = readNamedFile(path, maxDesktopFileSize);
    NamedEntry named{.entry = nullptr, .missing = file.missing, .tooLarge = file.tooLarge};
    // Decoded where it is to stay: an entry holds many strings, each moved at every move of it.
    if (file.text) {
        if (const std::optional<DesktopEntryLines> lines =
                scanDesktopEntry(file.text->view(), locales)) {
            named.entry = std::make_unique<DesktopEntry>();
            decodeDesktopEntry(*lines, *named.entry);
        }
    }
    return named;
}

std::string longLineText(const std::string& path, const LongLine& line) {
    return "limit: " + std::string(ORVANE_LIMIT_NAME(maxKeyFileLineLength)) + ": " +
           platform::explanation::quoted(path) + ", line " + std::to_string(line.number) + " (" +
           platform::explanation::quoted(line.key) + ") is longer than " +
           std::to_string(maxKeyFileLineLength) + " bytes, and is passed over";
}

namespace {

std::unique_ptr<DesktopEntry> entryToHold(std::optional<DesktopEntry> entry) {
    return entry ? std::make_unique<DesktopEntry>(std::move(*entry)) : nullptr;
}

std::size_t sizeOf(const std::optional<std::string>& value) {
    return value ? value->size() : 0;
}

// The bytes of an entry's programs, which it holds only until it is judged.
std::size_t programsSize(const DesktopEntry& entry) {
    return sizeOf(entry.tryExec) + sizeOf(entry.exec) + sizeOf(entry.workingDirectory);
}

// The bytes of text an entry holds, which the store counts against what it may hold.
std::size_t textSize(const DesktopEntry& entry) {
    return programsSize(entry) + sizeOf(entry.localizedName) + sizeOf(entry.name) +
           entry.kde.textSize();
}

} // namespace

bool DesktopFileStore::takeRead() {
    if (readsLeft_ == 0) {
        platform::explanation::capReached(ORVANE_LIMIT_NAME(maxDesktopFilesPerQuery),
                                          "desktop files past it count as unreadable");
        return false;
    }
    --readsLeft_;
    return true;
}

DesktopFileStore::Known& DesktopFileStore::known(const std::string& path) {
    if (const auto seen = files_.find(std::string_view(path)); seen != files_.end()) {
        return seen->second;
    }
    Known file;
    if (readsLeft_ == 0) {
        platform::explanation::capReached(ORVANE_LIMIT_NAME(maxDesktopFilesPerQuery),
                                          "desktop files past it count as unreadable");
        // Past the reads a query may make, a file still stands where it is, unread.
        struct stat info {};
        file.exists = ::lstat(path.c_str(), &info) == 0;
        if (file.exists) {
            noteUnread(path, "it is not read, as the query has read " +
                                 std::to_string(maxDesktopFilesPerQuery) + " desktop files (" +
                                 std::string(ORVANE_LIMIT_NAME(maxDesktopFilesPerQuery)) + ")");
        }
    } else {
        NamedEntry read = readDesktopFileAt(path, locales_);
        if (read.tooLarge) {
            noteUnread(path, "it is larger than " + std::to_string(maxDesktopFileSize) +
                                 " bytes (" + std::string(ORVANE_LIMIT_NAME(maxDesktopFileSize)) +
                                 "), and is not read");
        } else if (!read.entry && !read.missing) {
            noteUnread(path, "it cannot be read, or does not parse as a desktop file");
        }
        hold(path, file, std::move(read.entry));
        // Only a file that is there counts: looking for an ID's file tries many paths.
        if (!read.missing) {
            --readsLeft_;
        }
        // Any entry of the name stands there, as a folder's listing shows it, whether or not
        // it can be read: a link to nowhere, a folder, no permission.
        file.exists = !read.missing;
    }
    // A path with nothing there is remembered while the store has room for it, so that it is
    // not looked up again; past that, looking up a hostile list's IDs in every place they may
    // stand would hold a path for each. It is judged before it is kept, as the arena gives
    // back nothing that is let go.
    const std::size_t cost = path.size() + pathCost;
    if (!file.exists && cost > heldBytesLeft_) {
        unremembered_ = std::move(file);
        return unremembered_;
    }
    heldBytesLeft_ -= std::min(heldBytesLeft_, cost);
    return files_.emplace(std::string_view(path), std::move(file)).first->second;
}

bool DesktopFileStore::exists(const std::string& path) {
    return known(path).exists;
}

const DesktopEntry* DesktopFileStore::entry(const std::string& path) {
    Known& file = known(path);
    if (file.dropped && takeRead()) {
        file.dropped = false;
        hold(path, file, entryToHold(readDesktopFile(path, locales_)));
    }
    return file.entry ? &*file.entry : nullptr;
}

Launchability DesktopFileStore::launchability(const std::string& path) {
    Known& file = known(path);
    if (!file.launchability) {
        Judgement judged = file.entry
                               ? judgeEntry(*file.entry,
                                            [this](std::string_view program,
                                                   std::optional<std::string_view> directory) {
                                                return programFound(program, directory);
                                            })
                               : Judgement{};
        file.launchability = judged.launchability;
        // The account names every check an entry fails, though the first decides. The checks
        // past it are the account's own: what they find is not remembered, so that the
        // query's budget, and with it the listing, is the same with the account as without.
        if (platform::explanation::wanted() && file.entry && judged.failure != Failure::None) {
            judged = judgeEntry(
                *file.entry,
                [this](std::string_view program, std::optional<std::string_view> directory) {
                    return programFoundUnremembered(program, directory);
                },
                Checks::Every);
        }
        if (platform::explanation::wanted() && judged.failure != Failure::None) {
            const auto unread = unread_.find(path);
            std::string failure = judged.failure == Failure::Unreadable && unread != unread_.end()
                                      ? unread->second
                                      : failureText(judged);
            if (file.entry && file.entry->longLine) {
                failure += "; and " + longLineText(path, *file.entry->longLine);
            }
            failures_.insert_or_assign(path, std::move(failure));
        }
        // Only an application that is listed is named; what an unusable one said is not
        // needed again, and a registry can hold a great many of them. Of one that is listed,
        // only the names are.
        if (*file.launchability == Launchability::NotLaunchable) {
            release(file);
            file.dropped = true;
        } else if (file.entry) {
            const std::size_t freed = programsSize(*file.entry);
            heldBytesLeft_ += freed;
            file.heldBytes -= freed;
            file.entry->tryExec.reset();
            file.entry->exec.reset();
            file.entry->workingDirectory.reset();
        }
    }
    return *file.launchability;
}

bool DesktopFileStore::programsFound(const std::string& path, const DesktopEntry& read) {
    const Judgement judged = judgePrograms(
        read, [this](std::string_view program, std::optional<std::string_view> directory) {
            return programFound(program, directory);
        });
    if (platform::explanation::wanted() && judged.failure != Failure::None) {
        failures_.insert_or_assign(path, failureText(judged));
    }
    return judged.launchability == Launchability::Launchable;
}

std::string DesktopFileStore::failureOf(const std::string& path) const {
    const auto found = failures_.find(path);
    return found == failures_.end() ? std::string() : found->second;
}

const DesktopEntry* DesktopFileStore::heldEntry(const std::string& path) const {
    const auto found = files_.find(std::string_view(path));
    return found == files_.end() || !found->second.entry ? nullptr : &*found->second.entry;
}

void DesktopFileStore::noteUnread(const std::string& path, std::string why) {
    if (platform::explanation::wanted()) {
        unread_.insert_or_assign(path, std::move(why));
    }
}

namespace {

// The key a program is remembered by: its working directory, a NUL, and the program.
std::string programKey(std::string_view program, std::optional<std::string_view> workingDirectory) {
    std::string key(workingDirectory.value_or(std::string_view()));
    key += '\0';
    key += program;
    return key;
}

} // namespace

bool DesktopFileStore::programFoundUnremembered(
    std::string_view program, std::optional<std::string_view> workingDirectory) const {
    const auto known = programs_.find(std::string_view(programKey(program, workingDirectory)));
    if (known != programs_.end()) {
        return known->second;
    }
    return programExists(program, searchPath_, workingDirectory);
}

bool DesktopFileStore::programFound(std::string_view program,
                                    std::optional<std::string_view> workingDirectory) {
    const std::string key = programKey(program, workingDirectory);
    const auto known = programs_.find(std::string_view(key));
    if (known != programs_.end()) {
        return known->second;
    }
    const bool exists = programExists(program, searchPath_, workingDirectory);
    // Remembered while the store has room, as the paths are.
    if (key.size() + pathCost <= heldBytesLeft_) {
        heldBytesLeft_ -= key.size() + pathCost;
        programs_.emplace(std::string_view(key), exists);
    }
    return exists;
}

void DesktopFileStore::remember(const std::string& path, DesktopEntry entry) {
    auto found = files_.find(std::string_view(path));
    if (found == files_.end()) {
        heldBytesLeft_ -= std::min(heldBytesLeft_, path.size() + pathCost);
        found = files_.emplace(std::string_view(path), Known{}).first;
    }
    Known& file = found->second;
    file.exists = true;
    release(file);
    hold(path, file, std::make_unique<DesktopEntry>(std::move(entry)));
}

void DesktopFileStore::hold(const std::string& path, Known& file,
                            std::unique_ptr<DesktopEntry>&& entry) {
    if (!entry) {
        return;
    }
    const std::size_t size = textSize(*entry);
    // Past what the store may hold, a file stands where it is, unread, as past the reads.
    if (size > heldBytesLeft_) {
        platform::explanation::capReached(ORVANE_LIMIT_NAME(maxHeldDesktopBytes),
                                          "desktop files past it count as unreadable");
        noteUnread(path, "it is not kept, as the query holds " +
                             std::to_string(maxHeldDesktopBytes) + " bytes of desktop files (" +
                             std::string(ORVANE_LIMIT_NAME(maxHeldDesktopBytes)) + ")");
        return;
    }
    heldBytesLeft_ -= size;
    file.heldBytes = size;
    file.entry = std::move(entry);
}

void DesktopFileStore::release(Known& file) {
    if (file.entry) {
        heldBytesLeft_ += file.heldBytes;
        file.heldBytes = 0;
        file.entry.reset();
    }
}

} // namespace orvane::xdg
