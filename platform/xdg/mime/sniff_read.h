#pragma once

#include "platform/result.h"

#include <cstddef>
#include <string>
#include <vector>

namespace orvane::xdg {

// The first `limit` bytes of the regular file at `path`, or all of it when shorter. Fails
// where the file cannot be opened or read, or is no longer a regular file once opened (a
// FIFO or device swapped in since it was stat'ed); never blocks and never reads past `limit`.
platform::Result<std::vector<std::byte>> readFilePrefix(const std::string& path, std::size_t limit);

} // namespace orvane::xdg
