#include "entry/application_entry.h"
#include "output/emit.h"
#include "platform/explanation.h"
#include "platform/file_handle.h"
#include "platform/file_url.h"
#include "platform/workspace.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

// The four values of the run, each set once in order and kept until the process ends. The
// standard-error handle is called `stderr`; <cstdio> is included above so that, where the C
// library defines `stderr` as a macro, this name is spelt through it the same way everywhere.
namespace orvane::run {
std::optional<platform::FileHandle> stderr;
std::optional<platform::FileUrl> url;
std::vector<platform::FileUrl> candidates;
// The list of ApplicationEntry values, one per candidate in the same order.
std::optional<platform::Value> payload;
} // namespace orvane::run

int main(int argc, char** argv) {
    using namespace orvane;

    // A reader that has gone makes the write of the listing fail with EPIPE, which is
    // reported and gives status 3, rather than killing the tool without a word.
    (void)std::signal(SIGPIPE, SIG_IGN);
    run::stderr = platform::FileHandle::standardError();

    if (argc < 2) {
        (void)run::stderr->writeData("usage: orvane <file-path>\n");
        return exitUsage;
    }

    // ORVANE_RULES chooses whose rules answer; a value that names none is refused before
    // anything is read.
    if (const platform::Result<bool> rules = platform::checkAnswerRules(); !rules) {
        (void)run::stderr->writeData(rules.error().description);
        return exitUsage;
    }

    // ORVANE_EXPLAIN=1 asks for an account of the answer on standard error; the listing and
    // the status stay as they are without it.
    if (const char* explain = std::getenv("ORVANE_EXPLAIN");
        explain != nullptr && std::string_view(explain) == "1") {
        platform::explanation::start(
            [](std::string_view text) { (void)run::stderr->writeData(text); });
    }

    // Every query fits in far less memory than a system gives a process, but a smaller limit
    // set on it (ulimit -v) can still leave it short: that is said, not left to an abort.
    try {
        run::url = platform::FileUrl::fromArgument(argv[1]);
        run::candidates =
            platform::Workspace::sharedWorkspace().urlsForApplicationsToOpenUrl(*run::url);

        platform::Value::List entries;
        entries.reserve(run::candidates.size());
        for (std::size_t position = 0; position < run::candidates.size(); ++position) {
            entries.push_back(makeEntry(position, run::candidates[position]));
        }
        run::payload = platform::Value(std::move(entries));
        platform::explanation::finish();

        return emit(*run::payload, *run::stderr);
    } catch (const std::bad_alloc&) {
        platform::explanation::finish();
        (void)run::stderr->writeData("out of memory: the listing could not be made\n");
        return exitOutOfMemory;
    }
}
