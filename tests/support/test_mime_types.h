#pragma once

#include <string_view>

namespace orvane::testing {

// The <mime-type> elements of the tests' own MIME package (see mimePackage), made to meet each
// rule of finding a file's type once: a picture type found by name and by magic, magic of
// priority 80 and 79, magic that reaches past 4 KiB and past 16 KiB, a name with three types
// (weights 60, 50 and 40; the second derives from the picture, the third is text), a type that
// a later data directory may call an alias (application/x-orvane-old, *.old), launchers, and
// plain text by name.
std::string_view testMimeTypes();

} // namespace orvane::testing
