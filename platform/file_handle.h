#pragma once

#include <string_view>

namespace orvane::platform {

// A handle on an open file descriptor that the process does not own (standard error).
class FileHandle {
  public:
    static FileHandle standardError();
    explicit FileHandle(int descriptor) : descriptor_(descriptor) {}

    // Writes all of the bytes: one write(2) for a message as short as the tool's, and more
    // only where the system writes less at once or a signal interrupts it. False where they
    // could not all be written; there is nowhere left to say why.
    [[nodiscard]] bool writeData(std::string_view bytes) const;

  private:
    int descriptor_;
};

} // namespace orvane::platform
