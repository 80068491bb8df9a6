#include "platform/workspace.h"

#include "platform/xdg/application_registry.h"
#include "platform/xdg/environment.h"
#include "platform/xdg/mime/file_type.h"
#include "platform/xdg/mime/mime_database.h"

#include <filesystem>

namespace orvane::platform {

struct Workspace::Contents {
    xdg::Environment environment;
};

Workspace Workspace::sharedWorkspace() {
    return Workspace(std::make_unique<Contents>(Contents{xdg::readProcessEnvironment()}));
}

std::vector<FileUrl> Workspace::urlsForApplicationsToOpenUrl(const FileUrl& url) const {
    const xdg::MimeDatabase database = xdg::MimeDatabase::load(contents_->environment.dataDirs);
    // The desktop resolves ".." by the text of the path, not through the file system, so
    // "missing/../notes.txt" is notes.txt whether or not "missing" exists.
    const std::string path = std::filesystem::path(url.path()).lexically_normal();
    const std::optional<std::string> type = xdg::contentTypeOfFile(path, database);
    if (!type) {
        return {};
    }
    std::vector<FileUrl> locations;
    for (const std::string& path :
         xdg::applicationsForType(*type, contents_->environment, database)) {
        locations.push_back(FileUrl::fromPath(path));
    }
    return locations;
}

Workspace::Workspace(std::unique_ptr<Contents> contents) : contents_(std::move(contents)) {}
Workspace::Workspace(Workspace&&) noexcept = default;
Workspace& Workspace::operator=(Workspace&&) noexcept = default;
Workspace::~Workspace() = default;

} // namespace orvane::platform
