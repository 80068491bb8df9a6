#include "platform/xdg/files/read_file.h"

#include "platform/xdg/files/descriptor.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::xdg {
namespace {

// Non-blocking so that a FIFO or terminal put in the file's place cannot hold the open, and
// never the controlling terminal or inherited by a child.
constexpr int openFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
// The first buffer where the file's size says nothing (files under /sys claim a page).
constexpr std::size_t firstBuffer = 4096;

// Opens without touching the access time where the caller owns the file, as the desktop's
// own sniffing does.
int openForReading(const std::string& path) {
    const int fd = ::open(path.c_str(), openFlags | O_NOATIME);
    if (fd >= 0 || errno != EPERM) {
        return fd;
    }
    return ::open(path.c_str(), openFlags);
}

} // namespace

std::optional<std::vector<std::byte>> readFilePrefix(const std::string& path, std::size_t limit) {
    const Descriptor file(openForReading(path));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }

    // Sized for the file as it claims to be, one byte over to see it end, and grown only
    // where it holds more, up to the limit.
    const auto claimed = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
    std::vector<std::byte> bytes(std::min(limit, std::max(claimed + 1, firstBuffer)));
    std::size_t filled = 0;
    while (filled < limit) {
        if (filled == bytes.size()) {
            bytes.resize(std::min(limit, bytes.size() * 2));
        }
        const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
            // A regular file that gave all it claimed to hold has ended, as for readSmallFile.
            if (claimed > 0 && filled == claimed) {
                break;
            }
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            if (filled == 0) {
                return std::nullopt;
            }
            break;
        }
    }
    bytes.resize(filled);
    return bytes;
}

std::optional<FileText> readSmallFile(const std::string& path, std::size_t maxSize, bool* missing,
                                      const ReadCheck& check) {
    // The desktop reads its own files with no care for their access times, and asking not
    // to touch them costs a second open of every file the user does not own.
    const Descriptor file(::open(path.c_str(), openFlags));
    if (missing != nullptr) {
        *missing = file.get() < 0 && (errno == ENOENT || errno == ENOTDIR);
    }
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        (check && !check(status))) {
        return std::nullopt;
    }
    // Room for the file as it claims to be and one byte more, to see it end; grown only
    // where it holds more (files under /proc claim nothing), up to one byte past the cap.
    const auto claimed = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
    const std::size_t limit = maxSize + 1;
    std::size_t capacity = std::min(limit, std::max(claimed + 1, firstBuffer));
    auto data = std::make_unique_for_overwrite<char[]>(capacity);
    std::size_t filled = 0;
    while (filled < limit) {
        if (filled == capacity) {
            const std::size_t grown = std::min(limit, capacity * 2);
            auto larger = std::make_unique_for_overwrite<char[]>(grown);
            std::copy(data.get(), data.get() + filled, larger.get());
            data = std::move(larger);
            capacity = grown;
        }
        const ssize_t got = ::read(file.get(), data.get() + filled, capacity - filled);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
            // A regular file that gave all it claimed to hold has ended: asking again would
            // only be told so.
            if (claimed > 0 && filled == claimed) {
                break;
            }
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            return std::nullopt;
        }
    }
    if (filled > maxSize) {
        return std::nullopt;
    }
    return FileText(std::move(data), filled);
}

} // namespace orvane::xdg
