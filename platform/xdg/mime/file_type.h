#pragma once

#include "platform/xdg/mime/mime_database.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::xdg {

// The MIME type of the file at `path` (unaliased), or nothing when the path cannot be
// stat'ed for a reason other than permission and is not a symbolic link either.
std::optional<std::string> contentTypeOfFile(const std::string& path, const MimeDatabase& database);

// The first bytes of a file's content, read only when asked for; nothing where they cannot be.
using ContentReader = std::function<std::optional<std::vector<std::byte>>(std::size_t limit)>;

// The type from a file name and, where the name does not settle it, at most `limit` first
// bytes of its content, as `readContent` gives them.
// Where `record` is given, what was decided and why is handed over there.
struct TypeRecord;
std::string guessContentType(std::string_view fileName, const ContentReader& readContent,
                             const MimeDatabase& database, TypeRecord* record = nullptr);

} // namespace orvane::xdg
