#include "platform/workspace.h"

#include "platform/apple/text_conversion.h"
#include "platform/explanation.h"

#import <AppKit/AppKit.h>
#include <utility>

namespace orvane::platform {

// fileURLWithPath: is given the argument unchanged: "notes.txt/" names no file, as it does to
// the rest of macOS; an empty argument, which fileURLWithPath: must not be given, is asked
// about nothing (see urlFromFileUrl).
FileUrl FileUrl::fromArgument(std::string_view argument) {
    return FileUrl(std::string(argument));
}

// ORVANE_RULES chooses among the freedesktop.org registry's rules; macOS has one registry,
// and the variable is ignored.
Result<bool> checkAnswerRules() {
    return true;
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
        const bool explaining = explanation::wanted();
        NSURL* file = apple::urlFromFileUrl(url);
        if (file == nil) {
            if (explaining) {
                explanation::say("file: " + explanation::quoted(url.path()) +
                                 " is no path the system can be asked about");
            }
            return {};
        }
        if (explaining) {
            explanation::say("file: " + explanation::quoted(url.path()) +
                             ": the system's registry is asked for the "
                             "applications that open it; it tells no more of why");
        }
        // Every entry, in the registry's order: the first is the default.
        std::vector<FileUrl> locations;
        for (NSURL* application in [contents_->workspace URLsForApplicationsToOpenURL:file]) {
            locations.push_back(apple::fileUrlFromUrl(application));
            if (explaining) {
                explanation::say(
                    (locations.size() == 1 ? "default: " : "listed: ") +
                    explanation::quoted(apple::utf8FromString(application.absoluteString)));
            }
        }
        if (explaining) {
            explanation::say("listing: " + std::to_string(locations.size()) +
                             (locations.size() == 1 ? " application" : " applications"));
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
