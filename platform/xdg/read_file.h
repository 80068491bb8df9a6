#pragma once

#include "platform/result.h"

#include <cstddef>
#include <string>
#include <vector>

namespace orvane::xdg {

// The first `limit` bytes of the regular file at `path`, or all of it when shorter. Fails
// where the file cannot be opened or read, or is no regular file once opened (a FIFO or
// device put in its place); never blocks and never reads past `limit`.
platform::Result<std::vector<std::byte>> readFilePrefix(const std::string& path, std::size_t limit);

// The whole of a small regular file, as readFilePrefix reads it; fails for one larger than
// `maxSize`.
platform::Result<std::string> readSmallFile(const std::string& path, std::size_t maxSize);

} // namespace orvane::xdg
