#pragma once

#include "platform/file_url.h"

#import <Foundation/Foundation.h>
#include <string>
#include <string_view>

namespace orvane::platform::apple {

// The bytes as a string; nil where they are not valid UTF-8.
NSString* stringFromUtf8(std::string_view text);

// The string's UTF-8 bytes, embedded NULs included. An unpaired surrogate, which has no UTF-8
// form, comes out as bytes that are not valid UTF-8: the string is text all the same, and the
// JSON writer is the one to refuse it.
std::string utf8FromString(NSString* string);

// The file URL of the location; nil for an empty path, which fileURLWithPath: must not be
// given, and for one that is not valid UTF-8, as no macOS file is named so.
NSURL* urlFromFileUrl(const FileUrl& location);

// The location a URL of the registry names: its path, or for a URL without one (which no
// file URL is) its text, so that every entry of the registry's answer keeps its place.
FileUrl fileUrlFromUrl(NSURL* url);

} // namespace orvane::platform::apple
