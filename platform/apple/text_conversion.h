#pragma once

#include "platform/file_url.h"

#import <Foundation/Foundation.h>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::platform::apple {

// The bytes as a string; nil where they are not valid UTF-8.
NSString* stringFromUtf8(std::string_view text);

// The string's UTF-8 bytes, embedded NULs included; nothing where it holds an unpaired
// surrogate, which has no UTF-8 form.
std::optional<std::string> utf8FromString(NSString* string);

// The file URL of the location; nil where its path is not valid UTF-8, as no macOS file is
// named so.
NSURL* urlFromFileUrl(const FileUrl& location);

// The location a file URL names; nothing for a URL of another scheme.
std::optional<FileUrl> fileUrlFromUrl(NSURL* url);

} // namespace orvane::platform::apple
