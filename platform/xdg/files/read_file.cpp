#include "platform/xdg/files/read_file.h"

#include "platform/xdg/files/descriptor.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::xdg {
namespace {

// The first buffer where the file's size says nothing (files under /sys claim a page).
constexpr std::size_t firstBuffer = 4096;
// The first buffer where the size was not asked for: larger than nearly every desktop file.
constexpr std::size_t unsizedBuffer = std::size_t{64} * 1024;

// Opens without touching the access time where the caller owns the file, as GIO's sniffing
// of a file's content does (get_content_type in glocalfileinfo.c).
int openForReading(const std::string& path) {
    const int fd = ::open(path.c_str(), readOnlyOpenFlags | O_NOATIME);
    if (fd >= 0 || errno != EPERM) {
        return fd;
    }
    return ::open(path.c_str(), readOnlyOpenFlags);
}

struct ReadBytes {
    std::unique_ptr<char[]> data;
    std::size_t filled = 0;
    // A read failed after `filled` bytes; what came before it is in `data`.
    bool failed = false;
};

// At most `limit` bytes of the open regular file `fd`, which claims to hold `claimed`. The
// buffer is sized for the file as it claims to be and one byte more, to see it end, and grown
// only where it holds more (files under /proc claim nothing), up to the limit.
ReadBytes readUpTo(int fd, std::size_t claimed, std::size_t limit) {
    std::size_t capacity = std::min(limit, std::max(claimed + 1, firstBuffer));
    ReadBytes read{.data = std::make_unique_for_overwrite<char[]>(capacity)};
    while (read.filled < limit) {
        if (read.filled == capacity) {
            const std::size_t grown = std::min(limit, capacity * 2);
            auto larger = std::make_unique_for_overwrite<char[]>(grown);
            std::copy(read.data.get(), read.data.get() + read.filled, larger.get());
            read.data = std::move(larger);
            capacity = grown;
        }
        const ssize_t got = ::read(fd, read.data.get() + read.filled, capacity - read.filled);
        if (got > 0) {
            read.filled += static_cast<std::size_t>(got);
            // A regular file that gave all it claimed to hold has ended: asking again would
            // only be told so.
            if (claimed > 0 && read.filled == claimed) {
                break;
            }
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            read.failed = true;
            break;
        }
    }
    return read;
}

// The buffer that reads of unknown size share while no text holds it: a desktop file read
// into memory of its own size would cost an allocation of that size each time.
std::unique_ptr<char[]> sharedBuffer;

// The whole of the open file `fd`, up to `limit` bytes, whose size was not asked for: read
// into the shared buffer, where a read that gives less than the room it had ends the file; a
// file larger than the buffer is read on as readUpTo reads one that claims nothing.
std::optional<FileText> readUnsized(int fd, std::size_t limit, bool* tooLarge) {
    std::unique_ptr<char[]> buffer = sharedBuffer
                                         ? std::move(sharedBuffer)
                                         : std::make_unique_for_overwrite<char[]>(unsizedBuffer);
    const std::size_t room = std::min(limit, unsizedBuffer);
    ssize_t got = 0;
    do {
        got = ::read(fd, buffer.get(), room);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        sharedBuffer = std::move(buffer);
        return std::nullopt;
    }
    const auto filled = static_cast<std::size_t>(got);
    if (filled < room) {
        return FileText(std::move(buffer), filled, true);
    }
    ReadBytes rest{.data = nullptr, .filled = 0, .failed = false};
    if (room < limit) {
        rest = readUpTo(fd, 0, limit - filled);
    }
    if (rest.failed || filled + rest.filled >= limit) {
        sharedBuffer = std::move(buffer);
        if (tooLarge != nullptr) {
            *tooLarge = !rest.failed;
        }
        return std::nullopt;
    }
    auto whole = std::make_unique_for_overwrite<char[]>(filled + rest.filled);
    std::copy(buffer.get(), buffer.get() + filled, whole.get());
    std::copy(rest.data.get(), rest.data.get() + rest.filled, whole.get() + filled);
    sharedBuffer = std::move(buffer);
    return FileText(std::move(whole), filled + rest.filled);
}

std::size_t claimedSize(const struct stat& status) {
    return static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
}

std::optional<FileText> readWhole(const std::string& path, std::size_t maxSize, std::size_t mapFrom,
                                  bool* missing, const ReadCheck& check, bool* tooLarge) {
    // The desktop reads its own files with no care for their access times, and asking not
    // to touch them costs a second open of every file the user does not own.
    int fd = ::open(path.c_str(), readOnlyOpenFlags | (missing != nullptr ? O_NOFOLLOW : 0));
    if (missing != nullptr) {
        // Opened without following a last link, a path that is not there is told from a link
        // whose target is not: the link is an entry of its own. A link is then followed.
        *missing = fd < 0 && (errno == ENOENT || errno == ENOTDIR);
        if (fd < 0 && errno == ELOOP) {
            fd = ::open(path.c_str(), readOnlyOpenFlags);
        }
    }
    const Descriptor file(fd);
    if (file.get() < 0) {
        return std::nullopt;
    }
    // Where neither a check nor a mapping needs the file's status, none is asked for: read
    // whole into a buffer as large as most such files, a regular file ends where a read gives
    // less than was asked. What is no regular file reads as what it gives without blocking
    // (a FIFO with no writer: nothing; a folder: an error; a device: up to the cap), which
    // parses as no desktop file or list either.
    if (!check && mapFrom == std::numeric_limits<std::size_t>::max()) {
        return readUnsized(file.get(), maxSize + 1, tooLarge);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        (check && !check(status))) {
        return std::nullopt;
    }
    const std::size_t claimed = claimedSize(status);
    if (claimed >= mapFrom) {
        if (claimed > maxSize) {
            if (tooLarge != nullptr) {
                *tooLarge = true;
            }
            return std::nullopt;
        }
        // Where no more can be mapped, the file is read as any other.
        if (std::optional<MappedFile> mapped = MappedFile::map(file.get(), status)) {
            return FileText(std::move(*mapped));
        }
    }
    // One byte past the cap, to tell a file of the cap's size from a larger one.
    ReadBytes read = readUpTo(file.get(), claimed, maxSize + 1);
    if (read.failed || read.filled > maxSize) {
        if (tooLarge != nullptr) {
            *tooLarge = !read.failed;
        }
        return std::nullopt;
    }
    return FileText(std::move(read.data), read.filled);
}

} // namespace

void FileText::giveBack() {
    if (reused_ && !sharedBuffer) {
        sharedBuffer = std::move(data_);
    }
    reused_ = false;
}

FileText& FileText::operator=(FileText&& other) noexcept {
    if (this != &other) {
        giveBack();
        data_ = std::move(other.data_);
        mapped_ = std::move(other.mapped_);
        view_ = other.view_;
        reused_ = std::exchange(other.reused_, false);
    }
    return *this;
}

FileText::~FileText() {
    giveBack();
}

std::optional<std::vector<std::byte>> readFilePrefix(const std::string& path, std::size_t limit) {
    const Descriptor file(openForReading(path));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    // A prefix cut short by a failed read is still what the file begins with.
    const ReadBytes read = readUpTo(file.get(), claimedSize(status), limit);
    if (read.failed && read.filled == 0) {
        return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const std::byte*>(read.data.get());
    return std::vector<std::byte>(bytes, bytes + read.filled);
}

std::optional<FileText> readSmallFile(const std::string& path, std::size_t maxSize,
                                      bool* tooLarge) {
    return readWhole(path, maxSize, std::numeric_limits<std::size_t>::max(), nullptr, {}, tooLarge);
}

NamedFile readNamedFile(const std::string& path, std::size_t maxSize) {
    NamedFile file;
    file.text = readWhole(path, maxSize, std::numeric_limits<std::size_t>::max(), &file.missing, {},
                          &file.tooLarge);
    return file;
}

std::optional<FileText> readOrMapFile(const std::string& path, std::size_t maxSize,
                                      std::size_t mapFrom, const ReadCheck& check, bool* tooLarge) {
    return readWhole(path, maxSize, mapFrom, nullptr, check, tooLarge);
}

} // namespace orvane::xdg
