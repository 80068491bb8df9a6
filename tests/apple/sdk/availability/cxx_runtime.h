// What Apple's C++ runtime lacks on older macOS releases, declared as its libc++ declares it,
// for the Darwin-target check only: forced into every file that the Mac build compiles, it
// makes a use of these functions fail at the deployment target as it would on a Mac.
#pragma once

#include <charconv>

#define ORVANE_FLOATING_POINT_TO_CHARS                                                             \
    __attribute__((availability(macos, strict, introduced = 13.3)))
#define ORVANE_FLOATING_POINT_FROM_CHARS                                                           \
    __attribute__((unavailable("no floating-point from_chars in the C++ runtime of macOS 12")))

namespace std {

to_chars_result to_chars(char*, char*, float) noexcept ORVANE_FLOATING_POINT_TO_CHARS;
to_chars_result to_chars(char*, char*, float, chars_format) noexcept ORVANE_FLOATING_POINT_TO_CHARS;
to_chars_result to_chars(char*, char*, float, chars_format,
                         int) noexcept ORVANE_FLOATING_POINT_TO_CHARS;
to_chars_result to_chars(char*, char*, double) noexcept ORVANE_FLOATING_POINT_TO_CHARS;
to_chars_result to_chars(char*, char*, double,
                         chars_format) noexcept ORVANE_FLOATING_POINT_TO_CHARS;
to_chars_result to_chars(char*, char*, double, chars_format,
                         int) noexcept ORVANE_FLOATING_POINT_TO_CHARS;
to_chars_result to_chars(char*, char*, long double) noexcept ORVANE_FLOATING_POINT_TO_CHARS;
to_chars_result to_chars(char*, char*, long double,
                         chars_format) noexcept ORVANE_FLOATING_POINT_TO_CHARS;
to_chars_result to_chars(char*, char*, long double, chars_format,
                         int) noexcept ORVANE_FLOATING_POINT_TO_CHARS;

from_chars_result from_chars(const char*, const char*, float&,
                             chars_format) noexcept ORVANE_FLOATING_POINT_FROM_CHARS;
from_chars_result from_chars(const char*, const char*, double&,
                             chars_format) noexcept ORVANE_FLOATING_POINT_FROM_CHARS;
from_chars_result from_chars(const char*, const char*, long double&,
                             chars_format) noexcept ORVANE_FLOATING_POINT_FROM_CHARS;

} // namespace std
