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

// Opens without touching the access time where the caller owns the file, as the desktop's
// own sniffing does.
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

std::size_t claimedSize(const struct stat& status) {
    return static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
}

std::optional<FileText> readWhole(const std::string& path, std::size_t maxSize, std::size_t mapFrom,
                                  bool* missing, const ReadCheck& check) {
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
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        (check && !check(status))) {
        return std::nullopt;
    }
    const std::size_t claimed = claimedSize(status);
    if (claimed >= mapFrom) {
        if (claimed > maxSize) {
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
        return std::nullopt;
    }
    return FileText(std::move(read.data), read.filled);
}

} // namespace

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

std::optional<FileText> readSmallFile(const std::string& path, std::size_t maxSize, bool* missing,
                                      const ReadCheck& check) {
    return readWhole(path, maxSize, std::numeric_limits<std::size_t>::max(), missing, check);
}

std::optional<FileText> readOrMapFile(const std::string& path, std::size_t maxSize,
                                      std::size_t mapFrom, const ReadCheck& check) {
    return readWhole(path, maxSize, mapFrom, nullptr, check);
}

} // namespace orvane::xdg
