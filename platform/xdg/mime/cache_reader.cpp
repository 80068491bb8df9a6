#include "platform/xdg/mime/cache_reader.h"

#include "platform/xdg/mime/limits.h"

#include <algorithm>
#include <cstring>

namespace orvane::xdg {

std::optional<std::uint32_t> CacheReader::readCard32(std::uint64_t offset) const {
    const std::optional<std::span<const std::byte>> record = readRecord(offset, 1);
    if (!record) {
        return std::nullopt;
    }
    return card32In(*record, 0);
}

std::optional<std::uint16_t> CacheReader::readCard16(std::uint64_t offset) const {
    if (offset % 2 != 0 || offset > bytes_.size() || bytes_.size() - offset < 2) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>((std::to_integer<unsigned>(bytes_[offset]) << 8U) |
                                      std::to_integer<unsigned>(bytes_[offset + 1]));
}

std::optional<std::string_view> CacheReader::readString(std::uint64_t offset) const {
    if (offset >= bytes_.size()) {
        return std::nullopt;
    }
    // Looked for no further than the longest string a cache may hold, so that entries that
    // all point at one long run of bytes cost no more each than a real name.
    const auto* start = reinterpret_cast<const char*>(bytes_.data() + offset);
    const void* nul = std::memchr(
        start, '\0', std::min<std::uint64_t>(bytes_.size() - offset, maxCacheString + 1));
    if (nul == nullptr) {
        return std::nullopt;
    }
    return std::string_view(start, static_cast<const char*>(nul) - start);
}

std::optional<bool> CacheReader::stringEquals(std::uint64_t offset, std::string_view text) const {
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

std::optional<std::span<const std::byte>> CacheReader::readBytes(std::uint64_t offset,
                                                                 std::uint64_t length) const {
    if (offset > bytes_.size() || bytes_.size() - offset < length) {
        return std::nullopt;
    }
    return bytes_.subspan(offset, length);
}

std::optional<std::span<const std::byte>> CacheReader::readRecord(std::uint64_t offset,
                                                                  std::size_t count) const {
    if (offset % 4 != 0) {
        return std::nullopt;
    }
    return readBytes(offset, std::uint64_t{count} * 4);
}

std::uint32_t CacheReader::card32In(std::span<const std::byte> record, std::size_t index) {
    const std::span<const std::byte> word = record.subspan(index * 4, 4);
    return (std::to_integer<std::uint32_t>(word[0]) << 24U) |
           (std::to_integer<std::uint32_t>(word[1]) << 16U) |
           (std::to_integer<std::uint32_t>(word[2]) << 8U) |
           std::to_integer<std::uint32_t>(word[3]);
}

} // namespace orvane::xdg
