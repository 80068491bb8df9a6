#include "platform/file_handle.h"

#include <cerrno>
#include <unistd.h>

namespace orvane::platform {

FileHandle FileHandle::standardError() {
    return FileHandle(STDERR_FILENO);
}

bool FileHandle::writeData(std::string_view bytes) const {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace orvane::platform
