#pragma once

#include "platform/result.h"
#include "platform/value.h"

#include <string>

namespace orvane::platform {

// Serialises a value as compact JSON text (RFC 8259): no white space between tokens, every
// '/' written as "\/", text outside ASCII as its UTF-8 bytes. Fails on text that is not valid
// UTF-8 and on numbers JSON cannot hold, so what it returns is always valid UTF-8.
Result<std::string> writeJson(const Value& value);

} // namespace orvane::platform
