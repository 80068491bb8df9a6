#include "platform/xdg/desktop/claimed_types.h"

#include <algorithm>
#include <array>

namespace orvane::xdg {
namespace {

// The media types update-desktop-database accepts by name; any other must begin "x-".
constexpr std::array<std::string_view, 14> knownMediaTypes{
    "application", "audio",     "chemical", "font",  "image",     "inode",  "message",
    "model",       "multipart", "text",     "video", "x-content", "x-epoc", "x-scheme-handler"};

// The bytes a media type or subtype may not hold: control characters, the blank and the
// separators ()<>@,;:\"/[]?=.
constexpr std::array<bool, 256> notInToken = [] {
    std::array<bool, 256> table{};
    for (std::size_t c = 0; c < 0x20; ++c) {
        table[c] = true;
    }
    table[0x7F] = true;
    for (const char c : std::string_view("()<>@,;:\\\"/[]?= ")) {
        table[static_cast<unsigned char>(c)] = true;
    }
    return table;
}();

// A media type or subtype: not empty, and no byte of the table above.
bool isToken(std::string_view part) {
    return !part.empty() && std::none_of(part.begin(), part.end(), [](char c) {
        return notInToken[static_cast<unsigned char>(c)];
    });
}

} // namespace

bool isIndexedMimeType(std::string_view type) {
    const std::size_t slash = type.find('/');
    if (slash == std::string_view::npos) {
        return false;
    }
    const std::string_view media = type.substr(0, slash);
    const bool knownMedia =
        media.starts_with("x-") || media.starts_with("X-") ||
        std::find(knownMediaTypes.begin(), knownMediaTypes.end(), media) != knownMediaTypes.end();
    return knownMedia && isToken(media) && isToken(type.substr(slash + 1));
}

} // namespace orvane::xdg
