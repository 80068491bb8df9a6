#include "platform/xdg/mime/cache_reader.h"

#include "platform/xdg/mime/limits.h"

#include <algorithm>
#include <cstring>

namespace orvane::xdg {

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

} // namespace orvane::xdg
