// The listing the tool gives for a MIME type rather than a file, under the rules its
// environment chooses (ORVANE_RULES, or the session), in the tool's output format:
//
//   orvane_type_listing TYPE...   one listing a line for each TYPE, in order
//
// A type is asked as the tool asks a file's, by its canonical name. For the benchmark's
// comparison of every type a registry's desktop files list: most have no sample file.

#include "entry/application_entry.h"
#include "output/emit.h"
#include "platform/file_handle.h"
#include "platform/file_url.h"
#include "platform/xdg/application_registry.h"
#include "platform/xdg/kde_registry.h"
#include "platform/xdg/process_registry.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace orvane;
    const platform::FileHandle errors = platform::FileHandle::standardError();
    if (argc < 2) {
        (void)errors.writeData("usage: orvane_type_listing <mime-type>...\n");
        return exitUsage;
    }
    xdg::ProcessRegistry& registry = xdg::processRegistry();
    registry.mimeDatabase = xdg::MimeDatabase::load(registry.environment.dataDirs);
    const xdg::MimeDatabase& database = *registry.mimeDatabase;
    const bool kde = registry.environment.rules.rules != xdg::AnswerRules::Gio;
    for (int i = 1; i < argc; ++i) {
        const std::string type = database.unalias(argv[i]);
        const std::vector<std::string> locations =
            kde ? xdg::kdeApplicationsForType(type, registry.environment, database,
                                              registry.desktopFiles)
                : xdg::applicationsForType(type, registry.environment, database,
                                           registry.desktopFiles);
        platform::Value::List entries;
        for (std::size_t position = 0; position < locations.size(); ++position) {
            entries.push_back(
                makeEntry(position, platform::FileUrl::fromRegistryPath(locations[position])));
        }
        if (const ExitStatus status =
                writeListing(platform::Value(std::move(entries)), stdout, errors);
            status != exitListed) {
            return status;
        }
    }
    return exitListed;
}
