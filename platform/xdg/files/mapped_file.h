#pragma once

#include "platform/result.h"

#include <cstddef>
#include <span>
#include <string>

namespace orvane::xdg {

// A regular file mapped read-only, whole, up to a size cap; unmapped when destroyed.
class MappedFile {
  public:
    // Fails for a missing file, one that is not regular, or one larger than `maxSize`.
    static platform::Result<MappedFile> open(const std::string& path, std::size_t maxSize);

    [[nodiscard]] std::span<const std::byte> bytes() const { return {data_, size_}; }

    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

  private:
    MappedFile(const std::byte* data, std::size_t size) : data_(data), size_(size) {}
    const std::byte* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace orvane::xdg
