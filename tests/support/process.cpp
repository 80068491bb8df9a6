/*
 * Runs a program as a child process and gathers its output and the way it ended. run() builds the
 * argument and environment lists, connects the child's standard streams, spawns it, and then
 * drain() collects output until both pipes end or the deadline passes. Only after that is the
 * child waited for, so a child that fills a pipe is not left stuck while the parent waits. Pipe
 * owns its descriptors and marks a closed one with -1, a value that drain() uses as its sign that
 * a stream has ended.
 */
#include "tests/support/process.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace orvane::testing {
namespace {

// Bytes read from a pipe at a time.
constexpr std::size_t readChunk = 4096;

// Takes the reason from errno, so it must be called before another call can change it.
[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

struct Pipe {
    std::array<int, 2> ends{-1, -1};
    Pipe() {
        // Close-on-exec, so that a child holds only the ends it is given (pipe2 is Linux-only).
        if (::pipe(ends.data()) != 0 || ::fcntl(ends[0], F_SETFD, FD_CLOEXEC) != 0 ||
            ::fcntl(ends[1], F_SETFD, FD_CLOEXEC) != 0) {
            fail("cannot create a pipe");
        }
    }
    ~Pipe() {
        closeEnd(0);
        closeEnd(1);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    // Setting the end to -1 makes a second close do nothing, so run() and drain() can close ends
    // early and the destructor can still close both.
    void closeEnd(std::size_t which) {
        if (ends[which] >= 0) {
            ::close(ends[which]);
            ends[which] = -1;
        }
    }
};

// The result points into the strings of `texts`, which must stay alive and unchanged until the
// spawn. The null pointer at the end is how posix_spawn finds the end of a list.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    result.reserve(texts.size() + 1);
    for (std::string& text : texts) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

// Reads both pipes until both close or the deadline passes; false on time-out.
bool drain(Pipe& out, Pipe& err, RunResult& result, std::chrono::steady_clock::time_point end) {
    std::array<char, readChunk> buffer{};
    while (out.ends[0] >= 0 || err.ends[0] >= 0) {
        // The cast drops fractions, so less than one millisecond left counts as zero and ends the
        // wait as a time-out.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        // poll() skips a negative descriptor and reports no events for it, so a pipe that has
        // already ended can keep its place in the array.
        std::array<pollfd, 2> fds{pollfd{out.ends[0], POLLIN, 0}, pollfd{err.ends[0], POLLIN, 0}};
        if (::poll(fds.data(), fds.size(), static_cast<int>(left.count())) < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("cannot poll the child's output");
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // Any event leads to a read, not just POLLIN: a hang-up may come without data, and the
            // read returning 0 is what closes the end and lets the loop finish.
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            Pipe& pipe = i == 0 ? out : err;
            const ssize_t count = ::read(pipe.ends[0], buffer.data(), buffer.size());
            if (count > 0) {
                (i == 0 ? result.out : result.err)
                    .append(buffer.data(), static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                // End of file and real errors both finish this stream. An interrupted read leaves
                // it open for the next round.
                pipe.closeEnd(0);
            }
        }
    }
    return true;
}

} // namespace

RunResult run(const std::string& program, const std::vector<std::string>& arguments,
              const Environment& environment, const RunOptions& options) {
    std::vector<std::string> argv;
    // The limit is set by a wrapper, so the child becomes, for 64 MiB, "prlimit --as=67108864 --
    // program arguments". The "--" keeps prlimit from taking the program's arguments as its own
    // options.
    if (options.addressSpaceLimit) {
        const std::optional<std::string> prlimit = findSystemProgram("prlimit");
        if (!prlimit) {
            throw std::runtime_error("prlimit is not installed (Debian package util-linux)");
        }
        argv = {*prlimit, "--as=" + std::to_string(*options.addressSpaceLimit), "--"};
    }
    argv.push_back(program);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp;
    for (const auto& [name, value] : environment) {
        envp.push_back(name + "=");
        envp.back() += value;
    }

    Pipe out;
    Pipe err;
    // Lives outside the branch because its write end must stay open until the spawn has copied it.
    // Its read end is closed beforehand, so the child's first write already finds no reader.
    std::optional<Pipe> gone;
    if (options.stdoutReaderGone) {
        gone.emplace();
        gone->closeEnd(0);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // A file takes precedence over a reader that has gone. It is opened without O_CREAT, so it has
    // to exist.
    if (options.stdoutFile) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.stdoutFile->c_str(),
                                         O_WRONLY, 0);
    } else if (options.stdoutReaderGone) {
        posix_spawn_file_actions_adddup2(&actions, gone->ends[1], STDOUT_FILENO);
    } else {
        // The copy made by dup2 does not inherit close-on-exec, so the child keeps its standard
        // streams while the original pipe descriptors close on exec.
        posix_spawn_file_actions_adddup2(&actions, out.ends[1], STDOUT_FILENO);
    }
    posix_spawn_file_actions_adddup2(&actions, err.ends[1], STDERR_FILENO);

    // The child meets a closed pipe as a program started from a shell does, whatever this
    // process does with SIGPIPE.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    std::vector<char*> argvPointers = pointers(argv);
    std::vector<char*> envpPointers = pointers(envp);
    // posix_spawn does not search PATH, so the first argument is used as a path as it stands.
    const int spawned = ::posix_spawn(&pid, argv.front().c_str(), &actions, &attributes,
                                      argvPointers.data(), envpPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        // posix_spawn returns its error number instead of setting errno, and fail() reads errno.
        errno = spawned;
        fail("cannot start " + program);
    }
    // The parent must give up its copies of the write ends. While one is open, the read end never
    // reports end of file and drain() would run until the deadline.
    out.closeEnd(1);
    err.closeEnd(1);
    gone.reset();
    if (options.stdoutFile || options.stdoutReaderGone) {
        // Nothing is captured in these cases, so drain() has only standard error to wait for.
        out.closeEnd(0);
    }

    RunResult result;
    result.timedOut = !drain(out, err, result, std::chrono::steady_clock::now() + options.timeout);
    if (result.timedOut) {
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    // A killed child is waited for as well, so that it does not stay behind as a zombie. An
    // interrupted wait is repeated.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // After a time-out both fields stay empty, so the SIGKILL sent above is not reported as a
    // signal the child met by itself.
    if (!result.timedOut && WIFEXITED(status)) {
        result.exitStatus = WEXITSTATUS(status);
    }
    if (!result.timedOut && WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

// GCC announces the address sanitizer with a macro, Clang through __has_feature. That test sits in
// an #if of its own because a compiler without __has_feature could not parse the call.
bool memoryLimitsApply() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

RunOptions boundedQuery() {
    RunOptions options{.timeout = generousTimeout};
    if (memoryLimitsApply()) {
        options.addressSpaceLimit = queryMemoryLimit;
    }
    return options;
}

// Folders are tried in the order written, so a tool in /usr/local/bin is preferred to one of the
// same name in /usr/bin. PATH plays no part.
std::optional<std::string> findSystemProgram(const std::string& name) {
    for (const char* folder : {"/usr/local/bin", "/usr/bin", "/bin", "/usr/sbin", "/sbin"}) {
        std::string candidate = std::string(folder) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::ostream& operator<<(std::ostream& out, const RunResult& result) {
    out << "exit status: ";
    // The time-out is tested first because such a result has neither a status nor a signal.
    if (result.timedOut) {
        out << "timed out";
    } else if (result.exitStatus) {
        out << *result.exitStatus;
    } else if (result.signal) {
        out << "killed by signal " << *result.signal;
    } else {
        out << "killed by a signal";
    }
    return out << "\nstdout: " << result.out << "\nstderr: " << result.err;
}

} // namespace orvane::testing
