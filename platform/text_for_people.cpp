#include "platform/text_for_people.h"

#include "platform/utf8.h"

#include <array>
#include <optional>

namespace orvane::platform {
namespace {

bool printable(char32_t c) {
    // C0 and C1 controls, DEL, and the line and paragraph separators, which would break a line;
    // the marks and controls of bidirectional text, which would show a line other than its bytes.
    const bool bidirectional = c == 0x200e || c == 0x200f || c == 0x061c ||
                               (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
    return c >= 0x20 && c != 0x7f && !(c >= 0x80 && c < 0xa0) && c != 0x2028 && c != 0x2029 &&
           !bidirectional;
}

} // namespace

void appendForPeople(std::string& out, std::string_view text, bool escapeQuotes) {
    static constexpr std::array<char, 16> hex{'0', '1', '2', '3', '4', '5', '6', '7',
                                              '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    while (!text.empty()) {
        if (escapeQuotes && (text.front() == '\\' || text.front() == '"')) {
            out += '\\';
            out += text.front();
            text.remove_prefix(1);
            continue;
        }
        const std::optional<CodePoint> point = decodeUtf8(text);
        if (point && printable(point->value)) {
            out.append(text.substr(0, point->length));
            text.remove_prefix(point->length);
            continue;
        }
        // A control character, or a byte that starts no code point: each byte on its own.
        const std::size_t length = point ? point->length : 1;
        for (const char c : text.substr(0, length)) {
            const auto byte = static_cast<unsigned char>(c);
            out += "\\x";
            out += hex[byte >> 4U];
            out += hex[byte & 0xfU];
        }
        text.remove_prefix(length);
    }
}

std::string quotedForPeople(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    appendForPeople(out, text, true);
    out += '"';
    return out;
}

} // namespace orvane::platform
