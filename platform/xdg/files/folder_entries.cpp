#include "platform/xdg/files/folder_entries.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace orvane::xdg {
namespace {

// What one call reads at most: as much as readdir asks for, a few hundred entries.
constexpr std::size_t batchSize = std::size_t{32} * 1024;

} // namespace

FolderEntries::FolderEntries(const std::string& path)
    : descriptor_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC)) {
#if !defined(__linux__)
    if (descriptor_ >= 0) {
        stream_ = ::fdopendir(descriptor_);
        if (stream_ == nullptr) {
            ::close(descriptor_);
            descriptor_ = -1;
        }
    }
#endif
}

FolderEntries::~FolderEntries() {
#if defined(__linux__)
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
#else
    if (stream_ != nullptr) {
        ::closedir(stream_);
    }
#endif
}

#if defined(__linux__)

std::size_t FolderEntries::readBatch() {
    if (descriptor_ < 0) {
        return 0;
    }
    if (!buffer_) {
        buffer_ = std::make_unique_for_overwrite<char[]>(batchSize);
    }
    ssize_t got = 0;
    do {
        got = ::getdents64(descriptor_, buffer_.get(), batchSize);
    } while (got < 0 && errno == EINTR);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

#else

const struct dirent* FolderEntries::readEntry() {
    return stream_ == nullptr ? nullptr : ::readdir(stream_);
}

#endif

} // namespace orvane::xdg
