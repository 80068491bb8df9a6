#include "platform/workspace.h"

#include "platform/apple/text_conversion.h"

#import <AppKit/AppKit.h>
#include <optional>
#include <utility>

namespace orvane::platform {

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
        std::vector<FileUrl> locations;
        for (NSURL* application in [contents_->workspace URLsForApplicationsToOpenURL:file]) {
            if (std::optional<FileUrl> location = apple::fileUrlFromUrl(application)) {
                locations.push_back(std::move(*location));
            }
        }
        return locations;
    }
}

Workspace::Workspace(std::unique_ptr<Contents> contents) : contents_(std::move(contents)) {}
Workspace::Workspace(Workspace&&) noexcept = default;
Workspace& Workspace::operator=(Workspace&&) noexcept = default;
Workspace::~Workspace() = default;

} // namespace orvane::platform
