#pragma once

#include "platform/result.h"

#include <cstddef>
#include <string>

namespace orvane::xdg {

// The whole of a small regular file. Fails for a file that is missing, not regular, or
// larger than `maxSize`; never blocks on a FIFO or device put in a file's place.
platform::Result<std::string> readSmallFile(const std::string& path, std::size_t maxSize);

} // namespace orvane::xdg
