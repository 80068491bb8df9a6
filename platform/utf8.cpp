#include "platform/utf8.h"

#include <cstdint>
#include <cstring>

namespace orvane::platform {

std::optional<CodePoint> decodeUtf8(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes.front());
    if (lead < 0x80) {
        return CodePoint{lead, 1};
    }
    // The second byte's range is narrower after some lead bytes: that is where overlong
    // forms, surrogates and values above U+10FFFF would start.
    std::size_t length = 0;
    char32_t value = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0FU;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07U;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return std::nullopt;
    }
    if (bytes.size() < length) {
        return std::nullopt;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(bytes[k]);
        if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) {
            return std::nullopt;
        }
        value = (value << 6U) | (c & 0x3FU);
    }
    return CodePoint{value, length};
}

bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    // Most text is ASCII: eight bytes at a time until a byte has its high bit set.
    constexpr std::uint64_t highBits = 0x8080808080808080U;
    while (i < bytes.size()) {
        while (i + sizeof(std::uint64_t) <= bytes.size()) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes.data() + i, sizeof word);
            if ((word & highBits) != 0) {
                break;
            }
            i += sizeof word;
        }
        if (i == bytes.size()) {
            break;
        }
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::optional<CodePoint> c = decodeUtf8(bytes.substr(i));
        if (!c) {
            return false;
        }
        i += c->length;
    }
    return true;
}

std::string utf8FromUtf16(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    const auto byte = [&out](std::uint32_t value) { out += static_cast<char>(value); };
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::uint32_t code = units[i];
        const bool high = code >= 0xD800 && code <= 0xDBFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10U) + (units[i + 1] - 0xDC00U);
            ++i;
        }
        if (code < 0x80) {
            byte(code);
        } else if (code < 0x800) {
            byte(0xC0U | (code >> 6U));
            byte(0x80U | (code & 0x3FU));
        } else if (code < 0x10000) {
            byte(0xE0U | (code >> 12U));
            byte(0x80U | ((code >> 6U) & 0x3FU));
            byte(0x80U | (code & 0x3FU));
        } else {
            byte(0xF0U | (code >> 18U));
            byte(0x80U | ((code >> 12U) & 0x3FU));
            byte(0x80U | ((code >> 6U) & 0x3FU));
            byte(0x80U | (code & 0x3FU));
        }
    }
    return out;
}

} // namespace orvane::platform
