#include "platform/workspace.h"

#include "platform/explanation.h"
#include "platform/xdg/application_registry.h"
#include "platform/xdg/kde_account.h"
#include "platform/xdg/kde_registry.h"
#include "platform/xdg/lexical_path.h"
#include "platform/xdg/mime/file_type.h"
#include "platform/xdg/mime/mime_database.h"
#include "platform/xdg/process_registry.h"

namespace orvane::platform {

struct Workspace::Contents {
    xdg::ProcessRegistry& registry;
};

// The desktop's own lookup takes the argument against the working directory, without its "."
// segments and extra slashes.
FileUrl FileUrl::fromArgument(std::string_view argument) {
    return fromPath(argument);
}

// Every workspace of the process is the same one: the process's registry.
Workspace Workspace::sharedWorkspace() {
    return Workspace(std::make_unique<Contents>(Contents{xdg::processRegistry()}));
}

std::vector<FileUrl> Workspace::urlsForApplicationsToOpenUrl(const FileUrl& url) const {
    xdg::ProcessRegistry& registry = contents_->registry;
    if (!registry.mimeDatabase) {
        registry.mimeDatabase = xdg::MimeDatabase::load(registry.environment.dataDirs);
    }
    const xdg::MimeDatabase& database = *registry.mimeDatabase;
    // The desktop resolves ".." by the text of the path, not through the file system, so
    // "missing/../notes.txt" is notes.txt whether or not "missing" exists.
    const std::string path = xdg::lexicallyNormal(url.path());
    const std::optional<std::string> type = xdg::contentTypeOfFile(path, database);
    if (!type) {
        return {};
    }
    const bool kde = registry.environment.rules.rules != xdg::AnswerRules::Gio;
    if (platform::explanation::wanted()) {
        xdg::explainRules(registry.environment.rules);
    }
    std::vector<FileUrl> locations;
    for (std::string& location : kde ? xdg::kdeApplicationsForType(*type, registry.environment,
                                                                   database, registry.desktopFiles)
                                     : xdg::applicationsForType(*type, registry.environment,
                                                                database, registry.desktopFiles)) {
        locations.push_back(FileUrl::fromRegistryPath(std::move(location)));
    }
    return locations;
}

Workspace::Workspace(std::unique_ptr<Contents> contents) : contents_(std::move(contents)) {}
Workspace::Workspace(Workspace&&) noexcept = default;
Workspace& Workspace::operator=(Workspace&&) noexcept = default;
Workspace::~Workspace() = default;

} // namespace orvane::platform
