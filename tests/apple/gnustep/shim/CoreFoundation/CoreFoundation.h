// The two CoreFoundation functions that platform/apple calls, for the run against GNUstep's
// Foundation only, which has no CoreFoundation; core_foundation_shim.mm defines them.
#pragma once

typedef const void* CFTypeRef;
typedef unsigned long CFTypeID;

extern "C" {
CFTypeID CFGetTypeID(CFTypeRef cf);
CFTypeID CFBooleanGetTypeID(void);
}
