// Stand-in for Apple's <xlocale.h>, which libc++ includes on Apple systems, for the Darwin-target
// check only: the C library here is glibc, whose <locale.h> and <ctype.h> declare the rest, and
// whose isdigit_l and isxdigit_l macros would read a locale that Apple's code passes as 0.
#pragma once

#include <ctype.h>
#include <locale.h>
#include <stddef.h>

#undef isdigit_l
#undef isxdigit_l

extern "C" {
int snprintf_l(char*, size_t, locale_t, const char*, ...);
int asprintf_l(char**, locale_t, const char*, ...);
int sscanf_l(const char*, locale_t, const char*, ...);
}
