#pragma once

#include "platform/xdg/mime/mime_database.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvane::xdg {

// The MIME type of the file at `path` (unaliased), or nothing when the path cannot be
// stat'ed for a reason other than permission and is not a symbolic link either.
std::optional<std::string> contentTypeOfFile(const std::string& path, const MimeDatabase& database);

// The type from a file name and, where read, the first bytes of its content.
std::string guessContentType(std::string_view fileName,
                             std::optional<std::span<const std::byte>> data,
                             const MimeDatabase& database);

} // namespace orvane::xdg
