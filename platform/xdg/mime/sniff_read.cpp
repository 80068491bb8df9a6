#include "platform/xdg/mime/sniff_read.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::xdg {
namespace {

// Non-blocking so that a FIFO or terminal swapped in for the file cannot hold the open, and
// never the controlling terminal or inherited by a child.
constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

platform::Error failure(std::string_view what, const std::string& path, int error) {
    return {std::string(what) + " " + path + ": " + std::strerror(error)};
}

// Opens without touching the access time where the caller owns the file, as GIO does.
int openForSniffing(const std::string& path) {
    const int fd = ::open(path.c_str(), kOpenFlags | O_NOATIME);
    if (fd >= 0 || errno != EPERM) {
        return fd;
    }
    return ::open(path.c_str(), kOpenFlags);
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    [[nodiscard]] int get() const { return fd_; }

  private:
    int fd_;
};

} // namespace

platform::Result<std::vector<std::byte>> readFilePrefix(const std::string& path,
                                                        std::size_t limit) {
    const Descriptor file(openForSniffing(path));
    if (file.get() < 0) {
        return failure("cannot open", path, errno);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return failure("cannot stat", path, errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return platform::Error{path + " is no longer a regular file"};
    }

    std::vector<std::byte> bytes(limit);
    std::size_t filled = 0;
    while (filled < limit) {
        const ssize_t got = ::read(file.get(), bytes.data() + filled, limit - filled);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            if (filled == 0) {
                return failure("cannot read", path, errno);
            }
            break;
        }
    }
    bytes.resize(filled);
    return bytes;
}

} // namespace orvane::xdg
