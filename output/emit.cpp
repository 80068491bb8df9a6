#include "output/emit.h"

#include "platform/json.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace orvane {

ExitStatus writeListing(const platform::Value& value, std::FILE* out,
                        const platform::FileHandle& errors) {
    platform::Result<std::string> json = platform::writeJson(value);
    if (!json) {
        const platform::Error& error = json.error();
        // The reason first, as it has always read; then, on a line of its own, the text at
        // fault and where the listing holds it, which a reader needs to find its source.
        std::string message = "failed to serialize JSON: " + error.description + "\n";
        if (!error.detail.empty()) {
            message += error.detail + "\n";
        }
        (void)errors.writeData(message);
        return exitSerialisationFailed;
    }
    json->push_back('\n');
    errno = 0;
    const bool written = std::fwrite(json->data(), 1, json->size(), out) == json->size();
    if (!written || std::fflush(out) != 0 || std::ferror(out) != 0) {
        const char* reason = errno != 0 ? std::strerror(errno) : "write error";
        (void)errors.writeData(std::string("failed to write output: ") + reason + "\n");
        return exitOutputFailed;
    }
    return exitListed;
}

ExitStatus emit(const platform::Value& value, const platform::FileHandle& errors) {
    // The listing is written whole, in one call: a buffer of the stream's own would first ask
    // the system what standard output is (a stat and a terminal query) only to be bypassed.
    (void)std::setvbuf(stdout, nullptr, _IONBF, 0);
    const ExitStatus status = writeListing(value, stdout, errors);
    if (status == exitSerialisationFailed) {
        std::exit(status);
    }
    return status;
}

} // namespace orvane
