#pragma once

#include "platform/result.h"

#include <string_view>

namespace orvane::platform {

// A handle on an open file descriptor that the process does not own (standard error).
class FileHandle {
  public:
    static FileHandle standardError();
    explicit FileHandle(int descriptor) : descriptor_(descriptor) {}

    // Writes all of the bytes in one write(2), looping only on a short write or EINTR, so a
    // message is never interleaved with another writer's.
    Result<Done> writeData(std::string_view bytes) const;

  private:
    int descriptor_;
};

} // namespace orvane::platform
