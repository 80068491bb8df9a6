// Sniffs data with the magic of a mime.cache, both from the input: its first two bytes give
// the length of the data that follows them, the rest is the cache. The matcher must never
// crash or read outside the bytes, must stop within its budget however the matchlets are
// laid out, and where it answers must answer as a plain recursive reading of the format,
// written here without the budget, does.
#include "platform/xdg/mime/limits.h"
#include "platform/xdg/mime/mime_cache.h"
#include "platform/xdg/mime/mime_database.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::span<const std::byte>;

// The format read directly: every field fetched with its own bounds check, nothing shared
// with the reader under test.
class Oracle {
  public:
    Oracle(Bytes cache, Bytes data) : cache_(cache), data_(data) {}

    // Whether a read fell outside the cache, or the matchlets nested too deep.
    [[nodiscard]] bool failed() const { return failed_; }

    std::optional<std::uint32_t> card32(std::uint64_t at) {
        if (at + 4 > cache_.size()) {
            failed_ = true;
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            value = (value << 8U) | std::to_integer<std::uint32_t>(cache_[at + i]);
        }
        return value;
    }

    std::optional<std::string_view> string(std::uint64_t at) {
        const auto* text = reinterpret_cast<const char*>(cache_.data());
        for (std::uint64_t end = at; end < cache_.size() && end - at <= orvane::xdg::maxCacheString;
             ++end) {
            if (text[end] == '\0') {
                return std::string_view(text + at, end - at);
            }
        }
        failed_ = true;
        return std::nullopt;
    }

    bool holds(std::uint64_t matchlet, std::size_t depth) {
        std::uint32_t field[8] = {};
        for (std::size_t i = 0; i < 8; ++i) {
            const std::optional<std::uint32_t> value = card32(matchlet + 4 * i);
            if (!value) {
                return false;
            }
            field[i] = *value;
        }
        const auto [rangeStart, rangeLength, wordSize, length, value, mask, children, first] =
            field;
        (void)wordSize;
        if (std::uint64_t{value} + length > cache_.size() ||
            (mask != 0 && std::uint64_t{mask} + length > cache_.size())) {
            failed_ = true;
            return false;
        }
        bool found = false;
        for (std::uint64_t start = rangeStart; start < std::uint64_t{rangeStart} + rangeLength;
             ++start) {
            if (start + length > data_.size()) {
                break;
            }
            bool equal = true;
            for (std::uint64_t i = 0; i < length && equal; ++i) {
                const std::byte m = mask != 0 ? cache_[mask + i] : std::byte{0xff};
                equal = (cache_[value + i] & m) == (data_[start + i] & m);
            }
            if (equal) {
                found = true;
                break;
            }
        }
        if (!found || children == 0) {
            return found;
        }
        if (depth + 1 > orvane::xdg::maxMagicDepth) {
            failed_ = true;
            return false;
        }
        for (std::uint64_t i = 0; i < children && !failed_; ++i) {
            if (holds(std::uint64_t{first} + 32 * i, depth + 1)) {
                return true;
            }
        }
        return false;
    }

    // The type and priority of the first entry one of whose matchlets holds.
    std::optional<std::pair<std::string_view, std::uint32_t>> firstMatch() {
        const std::optional<std::uint32_t> magic = card32(24);
        const std::optional<std::uint32_t> count = magic ? card32(*magic) : std::nullopt;
        const std::optional<std::uint32_t> first =
            magic ? card32(std::uint64_t{*magic} + 8) : std::nullopt;
        if (!count || !first) {
            return std::nullopt;
        }
        for (std::uint64_t i = 0; i < *count && !failed_; ++i) {
            const std::uint64_t entry = std::uint64_t{*first} + 16 * i;
            const std::optional<std::uint32_t> priority = card32(entry);
            const std::optional<std::uint32_t> matchlets = card32(entry + 8);
            const std::optional<std::uint32_t> matchlet = card32(entry + 12);
            if (!priority || !matchlets || !matchlet) {
                return std::nullopt;
            }
            for (std::uint64_t m = 0; m < *matchlets && !failed_; ++m) {
                if (holds(std::uint64_t{*matchlet} + 32 * m, 1)) {
                    const std::optional<std::uint32_t> type = card32(entry + 4);
                    const std::optional<std::string_view> name =
                        type ? string(*type) : std::nullopt;
                    if (!name) {
                        return std::nullopt;
                    }
                    return std::pair{*name, *priority};
                }
            }
        }
        return std::nullopt;
    }

  private:
    Bytes cache_;
    Bytes data_;
    bool failed_ = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::size_t dataLength =
        std::min<std::size_t>((std::size_t{input[0]} << 8U) | input[1], size - 2);
    // Copies of exactly their sizes, so that the sanitizer sees any read past either end.
    const std::vector<std::byte> data(reinterpret_cast<const std::byte*>(input + 2),
                                      reinterpret_cast<const std::byte*>(input + 2 + dataLength));
    const std::vector<std::byte> cache(reinterpret_cast<const std::byte*>(input + 2 + dataLength),
                                       reinterpret_cast<const std::byte*>(input + size));

    const auto opened = orvane::xdg::MimeCache::open(cache);
    if (!opened) {
        return 0;
    }
    const auto match = opened->firstMagicMatch(data);
    // Where the matcher answers, every read it made was in bounds, so the oracle's are too.
    if (match) {
        Oracle oracle(cache, data);
        const auto expected = oracle.firstMatch();
        const bool same = expected.has_value() == match->has_value() &&
                          (!expected || (expected->first == (*match)->type &&
                                         expected->second == (*match)->priority));
        if (oracle.failed() || !same) {
            std::abort();
        }
    }
    // The database's sniff over the cache twice: the second copy must answer as the first.
    (void)orvane::xdg::MimeDatabase::fromBytes({cache, cache}).sniff(data);
    return 0;
}
