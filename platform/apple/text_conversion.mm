#include "platform/apple/text_conversion.h"

#include "platform/utf8.h"

#include <vector>

namespace orvane::platform::apple {

NSString* stringFromUtf8(std::string_view text) {
    return [[NSString alloc] initWithBytes:text.data()
                                    length:text.size()
                                  encoding:NSUTF8StringEncoding];
}

std::string utf8FromString(NSString* string) {
    const NSUInteger length = string.length;
    if (length == 0) {
        return {};
    }
    // Read as UTF-16 code units, which hold any string, surrogates paired or not.
    std::vector<unichar> units(length);
    [string getCharacters:units.data() range:NSMakeRange(0, length)];
    return utf8FromUtf16(std::u16string(units.begin(), units.end()));
}

NSURL* urlFromFileUrl(const FileUrl& location) {
    if (location.path().empty()) {
        return nil;
    }
    NSString* path = stringFromUtf8(location.path());
    return path == nil ? nil : [NSURL fileURLWithPath:path];
}

FileUrl fileUrlFromUrl(NSURL* url) {
    // Only a file URL names a place on this machine; any other keeps its text, as a path
    // taken out of it would name a file that it does not mean.
    NSString* path = [url isFileURL] ? url.path : nil;
    if (path.length > 0) {
        return FileUrl::fromPath(utf8FromString(path));
    }
    return FileUrl::fromRegistryPath(utf8FromString(url.absoluteString));
}

} // namespace orvane::platform::apple
