// Stand-in for Apple's <CoreFoundation/CoreFoundation.h>, for the syntax check only: the
// signatures, as Apple documents them, of the few declarations platform/apple uses.
#pragma once

typedef const void* CFTypeRef;
typedef unsigned long CFTypeID;

extern "C" {
CFTypeID CFGetTypeID(CFTypeRef cf);
CFTypeID CFBooleanGetTypeID(void);
}
