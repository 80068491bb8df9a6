#pragma once

namespace orvane::xdg {

// Whether a code point is a letter or a number (Unicode general categories L and N): the
// characters besides '-', '_', '.' and '@' that the locale of a Key[locale] may hold.
bool isLetterOrNumber(char32_t codePoint);

} // namespace orvane::xdg
