#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

namespace orvane::xdg {

// Every read of a mime.cache goes through here: big-endian CARD32s at 4-aligned offsets and
// NUL-terminated strings, each checked against the bounds of the file. A read that fails gives
// nothing, and its callers then treat the whole cache as absent.
class CacheReader {
  public:
    explicit CacheReader(std::span<const std::byte> bytes) : bytes_(bytes) {}

    [[nodiscard]] std::size_t size() const { return bytes_.size(); }

    // A CARD32 at `offset`, which must be 4-aligned and inside the file.
    [[nodiscard]] std::optional<std::uint32_t> readCard32(std::uint64_t offset) const;
    // A CARD16 at `offset`, which must be 2-aligned and inside the file.
    [[nodiscard]] std::optional<std::uint16_t> readCard16(std::uint64_t offset) const;
    // The NUL-terminated string at `offset`; the NUL must come before the end of the file,
    // and within maxCacheString bytes.
    [[nodiscard]] std::optional<std::string_view> readString(std::uint64_t offset) const;
    // Whether the string at `offset` is `text`: looks at no more than the text's bytes and the
    // NUL after them, and fails only for an offset past the end.
    [[nodiscard]] std::optional<bool> stringEquals(std::uint64_t offset,
                                                   std::string_view text) const;
    // `length` raw bytes at `offset`, all inside the file.
    [[nodiscard]] std::optional<std::span<const std::byte>> readBytes(std::uint64_t offset,
                                                                      std::uint64_t length) const;
    // A record of `count` CARD32s at `offset`, which must be 4-aligned and all inside the
    // file: checked once for all of them, then read with card32In.
    [[nodiscard]] std::optional<std::span<const std::byte>> readRecord(std::uint64_t offset,
                                                                       std::size_t count) const;
    // The `index`-th CARD32 of a record that readRecord gave.
    [[nodiscard]] static std::uint32_t card32In(std::span<const std::byte> record,
                                                std::size_t index);

  private:
    std::span<const std::byte> bytes_;
};

// The readers of words and records are inline, as is the comparison of a string: a sniff
// reads hundreds of matchlets, and a scan of the aliases compares every one of them, each a
// few comparisons.
inline std::optional<std::uint32_t> CacheReader::readCard32(std::uint64_t offset) const {
    const std::optional<std::span<const std::byte>> record = readRecord(offset, 1);
    if (!record) {
        return std::nullopt;
    }
    return card32In(*record, 0);
}

inline std::optional<std::span<const std::byte>>
CacheReader::readBytes(std::uint64_t offset, std::uint64_t length) const {
    if (offset > bytes_.size() || bytes_.size() - offset < length) {
        return std::nullopt;
    }
    return bytes_.subspan(offset, length);
}

inline std::optional<std::span<const std::byte>> CacheReader::readRecord(std::uint64_t offset,
                                                                         std::size_t count) const {
    if (offset % 4 != 0) {
        return std::nullopt;
    }
    return readBytes(offset, std::uint64_t{count} * 4);
}

inline std::uint32_t CacheReader::card32In(std::span<const std::byte> record, std::size_t index) {
    const std::span<const std::byte> word = record.subspan(index * 4, 4);
    return (std::to_integer<std::uint32_t>(word[0]) << 24U) |
           (std::to_integer<std::uint32_t>(word[1]) << 16U) |
           (std::to_integer<std::uint32_t>(word[2]) << 8U) |
           std::to_integer<std::uint32_t>(word[3]);
}

inline std::optional<bool> CacheReader::stringEquals(std::uint64_t offset,
                                                     std::string_view text) const {
    if (offset >= bytes_.size()) {
        return std::nullopt;
    }
    if (bytes_.size() - offset <= text.size()) {
        return false;
    }
    const auto* start = reinterpret_cast<const char*>(bytes_.data() + offset);
    // Scans of a list compare one text with most of its strings: the first byte and where the
    // NUL must be tell most apart. A text with a NUL in it is no string of the file, though its
    // bytes may be.
    if ((!text.empty() && start[0] != text.front()) || start[text.size()] != '\0') {
        return false;
    }
    return std::memcmp(start, text.data(), text.size()) == 0 &&
           text.find('\0') == std::string_view::npos;
}

} // namespace orvane::xdg
