#include "platform/apple/text_conversion.h"

namespace orvane::platform::apple {

NSString* stringFromUtf8(std::string_view text) {
    return [[NSString alloc] initWithBytes:text.data()
                                    length:text.size()
                                  encoding:NSUTF8StringEncoding];
}

std::optional<std::string> utf8FromString(NSString* string) {
    NSData* bytes = [string dataUsingEncoding:NSUTF8StringEncoding];
    if (bytes == nil) {
        return std::nullopt;
    }
    // Empty data may have no bytes pointer at all.
    if (bytes.length == 0) {
        return std::string();
    }
    return std::string(static_cast<const char*>(bytes.bytes), bytes.length);
}

NSURL* urlFromFileUrl(const FileUrl& location) {
    NSString* path = stringFromUtf8(location.path());
    return path == nil ? nil : [NSURL fileURLWithPath:path];
}

std::optional<FileUrl> fileUrlFromUrl(NSURL* url) {
    NSString* path = url.fileURL ? url.path : nil;
    if (path == nil) {
        return std::nullopt;
    }
    std::optional<std::string> bytes = utf8FromString(path);
    if (!bytes) {
        return std::nullopt;
    }
    return FileUrl::fromPath(*bytes);
}

} // namespace orvane::platform::apple
