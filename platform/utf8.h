#pragma once

#include <cstddef>
#include <optional>
#include <string>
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

// The UTF-8 form of UTF-16 text. An unpaired surrogate has none: it is written as the three
// bytes its code point would take, which isValidUtf8 rejects, so that such text stays text and
// fails where validity matters rather than being taken for no text at all.
std::string utf8FromUtf16(std::u16string_view units);

} // namespace orvane::platform
