#include "platform/xdg/desktop/claimed_types.h"

#include <algorithm>
#include <array>

namespace orvane::xdg {
namespace {

// The media types update-desktop-database accepts by name; any other must begin "x-".
constexpr std::array<std::string_view, 14> knownMediaTypes{
    "application", "audio",     "chemical", "font",  "image",     "inode",  "message",
    "model",       "multipart", "text",     "video", "x-content", "x-epoc", "x-scheme-handler"};

// A media type or subtype: not empty, and no control character, blank or separator.
bool isToken(std::string_view part) {
    constexpr std::string_view separators = "()<>@,;:\\\"/[]?= ";
    return !part.empty() && std::none_of(part.begin(), part.end(), [&](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || separators.find(c) != std::string_view::npos;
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
