#pragma once

#include "platform/file_handle.h"
#include "platform/value.h"

#include <cstdio>

namespace orvane {

// Exit statuses of the tool.
enum ExitStatus : int {
    exitListed = 0,
    exitUsage = 1,
    exitSerialisationFailed = 2,
    exitOutputFailed = 3,
    // The query ran out of memory, under a limit set on the process.
    exitOutOfMemory = 4,
};

// Writes the value as one line of compact JSON to `out` and flushes it. On failure, writes
// the reason to `errors` and returns the exit status that ends the run.
ExitStatus writeListing(const platform::Value& value, std::FILE* out,
                        const platform::FileHandle& errors);

// Prints the listing on standard output. A listing that cannot be serialised ends the
// process with exitSerialisationFailed; otherwise the status is the caller's to end the run
// with: exitListed, or exitOutputFailed where the listing could not be written.
ExitStatus emit(const platform::Value& value, const platform::FileHandle& errors);

} // namespace orvane
