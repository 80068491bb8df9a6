#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orvane::testing {

// The whole environment of a child process: nothing of the test's own environment leaks in.
using Environment = std::map<std::string, std::string>;

struct RunOptions {
    // Where standard output goes instead of being captured, e.g. "/dev/full".
    std::optional<std::string> stdoutFile = std::nullopt;
    // Standard output is a pipe whose reader has gone before the child starts.
    bool stdoutReaderGone = false;
    // The child runs with at most this much address space (RLIMIT_AS, set by prlimit(1)).
    std::optional<std::size_t> addressSpaceLimit = std::nullopt;
    // A child still running after this long is killed, and the run reports a time-out.
    std::chrono::milliseconds timeout = std::chrono::seconds(30);
};

struct RunResult {
    std::string out;
    std::string err;
    // The exit status; nothing when the child was killed by a signal or timed out.
    std::optional<int> exitStatus;
    // The signal that ended the child, if one did.
    std::optional<int> signal;
    bool timedOut = false;
};

// Whether a memory limit says anything about the binaries under test: not under the
// sanitizers, whose shadow memory takes terabytes of address space.
bool memoryLimitsApply();

// The bounds a query must keep whatever its input: at most this long, under the sanitizers
// too, so that work growing with the square of a hostile input shows as a time-out, and at
// most this much memory.
inline constexpr std::chrono::seconds generousTimeout{30};
inline constexpr std::size_t queryMemoryLimit = 64U << 20;
// Options that hold a query to those bounds, the memory limit where it means something.
RunOptions boundedQuery();

// Runs `program` with `arguments` (argv[0] is the program itself) and exactly `environment`.
// Throws std::runtime_error when the program cannot be started.
RunResult run(const std::string& program, const std::vector<std::string>& arguments,
              const Environment& environment, const RunOptions& options = {});

// The first executable called `name` in the system's usual program folders, for fixture tools.
std::optional<std::string> findSystemProgram(const std::string& name);

// For test failure messages.
std::ostream& operator<<(std::ostream& out, const RunResult& result);

} // namespace orvane::testing
