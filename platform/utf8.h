#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace orvane::platform {

struct CodePoint {
    char32_t value;
    std::size_t length; // in bytes
};

// The code point that `bytes` (not empty) starts with, or nothing where they do not start
// with one in strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
std::optional<CodePoint> decodeUtf8(std::string_view bytes);

// Strict UTF-8 throughout, as decodeUtf8 reads it.
bool isValidUtf8(std::string_view bytes);

} // namespace orvane::platform
