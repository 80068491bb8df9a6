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
};

// Writes the value as one line of compact JSON to `out` and flushes it. On failure, writes
// the reason to `errors` and returns the exit status that ends the run.
ExitStatus writeListing(const platform::Value& value, std::FILE* out,
                        const platform::FileHandle& errors);

// Prints the listing on standard output; ends the process on failure.
void emit(const platform::Value& value, const platform::FileHandle& errors);

} // namespace orvane
