/*
 * Reads a small file whole into a string through one descriptor, and turns a failure to open,
 * check or read it into an error that starts with the path.
 */
#include "platform/xdg/read_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::xdg {

platform::Result<std::string> readSmallFile(const std::string& path, std::size_t maxSize) {
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer, before fstat can turn
    // it away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return platform::Error{path + ": " + std::strerror(errno)};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        static_cast<std::size_t>(info.st_size) > maxSize) {
        ::close(fd);
        return platform::Error{path + ": not a regular file of at most " + std::to_string(maxSize) +
                               " bytes"};
    }
    // One byte more than the cap, so a file that grew since fstat is seen as too large.
    std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t got = ::read(fd, text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // Saved first, as close may overwrite errno.
            const int error = errno;
            ::close(fd);
            return platform::Error{path + ": " + std::strerror(error)};
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    // With a cap of 100 and a size of 100, the buffer takes 101 bytes: a 101st byte read shows
    // that the file has grown.
    if (filled > maxSize) {
        return platform::Error{path + ": larger than " + std::to_string(maxSize) + " bytes"};
    }
    text.resize(filled);
    return text;
}

} // namespace orvane::xdg
