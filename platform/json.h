#pragma once

#include "platform/result.h"
#include "platform/value.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane::platform {

// Serialises a value as compact JSON text (RFC 8259): no white space between tokens, every
// '/' written as "\/", text outside ASCII as its UTF-8 bytes. Fails on text that is not valid
// UTF-8 and on numbers JSON cannot hold, so what it returns is always valid UTF-8.
Result<std::string> writeJson(const Value& value);

// The bytes writeJson gives `text` as a JSON string, its quotes included.
std::size_t jsonStringSize(std::string_view text);

} // namespace orvane::platform
