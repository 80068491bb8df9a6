#pragma once

#include "platform/result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace orvane::xdg {

// Every read of a mime.cache goes through here: big-endian CARD32s at 4-aligned offsets and
// NUL-terminated strings, each checked against the bounds of the file. A failed read names
// the field, and the whole cache is then treated as absent by its callers.
class CacheReader {
  public:
    explicit CacheReader(std::span<const std::byte> bytes) : bytes_(bytes) {}

    [[nodiscard]] std::size_t size() const { return bytes_.size(); }
    [[nodiscard]] std::span<const std::byte> bytes() const { return bytes_; }

    // A CARD32 at `offset`, which must be 4-aligned and inside the file, and whose value must
    // lie in [min, max].
    [[nodiscard]] platform::Result<std::uint32_t> readCard32(std::uint64_t offset,
                                                             std::string_view field,
                                                             std::uint32_t min = 0,
                                                             std::uint32_t max = UINT32_MAX) const;
    // A CARD16 at `offset`, which must be 2-aligned and inside the file.
    [[nodiscard]] platform::Result<std::uint16_t> readCard16(std::uint64_t offset,
                                                             std::string_view field) const;
    // The NUL-terminated string at `offset`; the NUL must come before the end of the file,
    // and within kMaxCacheString bytes.
    [[nodiscard]] platform::Result<std::string_view> readString(std::uint64_t offset,
                                                                std::string_view field) const;
    // Whether the string at `offset` is `text`: looks at no more than the text's bytes and the
    // NUL after them, and fails only for an offset past the end.
    [[nodiscard]] platform::Result<bool> stringEquals(std::uint64_t offset,
                                                      std::string_view text) const;
    // `length` raw bytes at `offset`, all inside the file.
    [[nodiscard]] platform::Result<std::span<const std::byte>>
    readBytes(std::uint64_t offset, std::uint64_t length, std::string_view field) const;
    // A record of `count` CARD32s at `offset`, which must be 4-aligned and all inside the
    // file: checked once for all of them, then read with card32In.
    [[nodiscard]] platform::Result<std::span<const std::byte>>
    readRecord(std::uint64_t offset, std::size_t count, std::string_view field) const;
    // The `index`-th CARD32 of a record that readRecord gave.
    [[nodiscard]] static std::uint32_t card32In(std::span<const std::byte> record,
                                                std::size_t index);

  private:
    std::span<const std::byte> bytes_;
};

} // namespace orvane::xdg
