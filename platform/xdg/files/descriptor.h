#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace orvane::xdg {

// How every file the registry reads is opened: non-blocking so that a FIFO or terminal put in
// the file's place cannot hold the open, and never the controlling terminal or inherited by a
// child.
inline constexpr int readOnlyOpenFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// An open file descriptor, closed when it goes; a negative one is none.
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

} // namespace orvane::xdg
