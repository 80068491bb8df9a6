#include "platform/bundle.h"

#include "platform/apple/text_conversion.h"
#include "platform/apple/value_conversion.h"

#import <Foundation/Foundation.h>
#include <utility>

namespace orvane::platform {

struct Bundle::Contents {
    NSBundle* bundle;
};

std::string_view Bundle::describeKey(std::string_view key) {
    return key;
}

std::optional<Bundle> Bundle::withUrl(const FileUrl& location) {
    @autoreleasepool {
        NSURL* url = apple::urlFromFileUrl(location);
        NSBundle* bundle = url == nil ? nil : [[NSBundle alloc] initWithURL:url];
        if (bundle == nil) {
            return std::nullopt;
        }
        return Bundle(std::make_unique<Contents>(Contents{bundle}));
    }
}

std::optional<Value> Bundle::objectForInfoDictionaryKey(std::string_view key) const {
    @autoreleasepool {
        NSString* name = apple::stringFromUtf8(key);
        if (name == nil) {
            return std::nullopt;
        }
        return apple::valueFromObject([contents_->bundle objectForInfoDictionaryKey:name]);
    }
}

Bundle::Bundle(std::unique_ptr<Contents> contents) : contents_(std::move(contents)) {}
Bundle::Bundle(Bundle&&) noexcept = default;

// A command-line tool has no pool of its own: whatever the bundle's release hands to one is
// drained here rather than leaked.
Bundle& Bundle::operator=(Bundle&& other) noexcept {
    @autoreleasepool {
        contents_ = std::move(other.contents_);
    }
    return *this;
}

Bundle::~Bundle() {
    @autoreleasepool {
        contents_.reset();
    }
}

} // namespace orvane::platform
