#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace orvane::xdg {

// The first `limit` bytes of the regular file at `path`, or all of it when shorter. Nothing
// where the file cannot be opened or read, or is no regular file once opened (a FIFO or
// device put in its place); never blocks and never reads past `limit`.
std::optional<std::vector<std::byte>> readFilePrefix(const std::string& path, std::size_t limit);

// The bytes of a file read whole, in memory of their own.
class FileText {
  public:
    FileText(std::unique_ptr<char[]> data, std::size_t size)
        : data_(std::move(data)), size_(size) {}
    [[nodiscard]] std::string_view view() const { return {data_.get(), size_}; }

  private:
    std::unique_ptr<char[]> data_;
    std::size_t size_;
};

// The whole of a small regular file, read as readFilePrefix reads it; nothing where it
// cannot be read or is larger than `maxSize`. Such a file counts as absent, so no reason is
// kept, but for whether nothing at all is there, where `missing` asks.
// `check`, where given, is asked about the file once it is open and before it is read, and
// a false answer makes it count as absent: what it looks at is then the file read.
using ReadCheck = std::function<bool(const struct stat& file)>;
std::optional<FileText> readSmallFile(const std::string& path, std::size_t maxSize,
                                      bool* missing = nullptr, const ReadCheck& check = {});

} // namespace orvane::xdg
