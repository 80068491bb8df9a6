#include "platform/workspace.h"

#include "platform/apple/text_conversion.h"

#import <AppKit/AppKit.h>
#include <utility>

namespace orvane::platform {

// fileURLWithPath: is given the argument unchanged: "notes.txt/" names no file, as it does to
// the rest of macOS; an empty argument, which fileURLWithPath: must not be given, is asked
// about nothing (see urlFromFileUrl).
FileUrl FileUrl::fromArgument(std::string_view argument) {
    return FileUrl(std::string(argument));
}

struct Workspace::Contents {
    NSWorkspace* workspace;
};

Workspace Workspace::sharedWorkspace() {
    @autoreleasepool {
        return Workspace(std::make_unique<Contents>(Contents{[NSWorkspace sharedWorkspace]}));
    }
}

std::vector<FileUrl> Workspace::urlsForApplicationsToOpenUrl(const FileUrl& url) const {
    @autoreleasepool {
        NSURL* file = apple::urlFromFileUrl(url);
        if (file == nil) {
            return {};
        }
        // Every entry, in the registry's order: the first is the default.
        std::vector<FileUrl> locations;
        for (NSURL* application in [contents_->workspace URLsForApplicationsToOpenURL:file]) {
            locations.push_back(apple::fileUrlFromUrl(application));
        }
        return locations;
    }
}

Workspace::Workspace(std::unique_ptr<Contents> contents) : contents_(std::move(contents)) {}
Workspace::Workspace(Workspace&&) noexcept = default;

// As for Bundle: the release happens inside a pool of this code's own.
Workspace& Workspace::operator=(Workspace&& other) noexcept {
    @autoreleasepool {
        contents_ = std::move(other.contents_);
    }
    return *this;
}

Workspace::~Workspace() {
    @autoreleasepool {
        contents_.reset();
    }
}

} // namespace orvane::platform
