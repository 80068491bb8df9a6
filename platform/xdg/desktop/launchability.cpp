#include "platform/xdg/desktop/launchability.h"

#include "platform/explanation.h"
#include "platform/xdg/desktop/shell_words.h"

#include <sys/stat.h>
#include <unistd.h>

namespace orvane::xdg {
namespace {

// Executable and not a directory. The superuser may "execute" any file as far as access()
// says, so for it an execute bit must be set too.
bool isExecutable(const std::string& path) {
    if (::access(path.c_str(), X_OK) != 0) {
        return false;
    }
    static const bool superuser = ::getuid() == 0;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return !superuser;
    }
    if (S_ISDIR(status.st_mode)) {
        return false;
    }
    return !superuser || (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

bool isAbsolute(std::string_view path) {
    return path.starts_with('/');
}

// `path` below `directory` where one is given and `path` is relative, one separator between
// them, as g_find_program_for_path joins a working directory and a program (g_build_filename).
std::string below(std::optional<std::string_view> directory, std::string_view path) {
    if (!directory || isAbsolute(path)) {
        return std::string(path);
    }
    std::string joined(*directory);
    if (!joined.ends_with('/')) {
        joined += '/';
    }
    joined += path;
    return joined;
}

} // namespace

bool programExists(std::string_view program, std::string_view searchPath,
                   std::optional<std::string_view> workingDirectory) {
    if (program.empty()) {
        return false;
    }
    if (workingDirectory && workingDirectory->empty()) {
        workingDirectory.reset();
    }
    const std::string inWorkingDirectory = below(workingDirectory, program);
    if (isAbsolute(inWorkingDirectory) || program.find('/') != std::string_view::npos) {
        if (isExecutable(inWorkingDirectory)) {
            return true;
        }
        if (isAbsolute(program)) {
            return false;
        }
    }
    // Each entry of the search path and the program are joined with one '/' whatever the
    // entry ends in, as g_find_program_for_path does ("/bin/" gives "/bin//ls").
    while (true) {
        const std::size_t colon = searchPath.find(':');
        const std::string_view directory = searchPath.substr(0, colon);
        const std::string candidate = directory.empty()
                                          ? std::string(program)
                                          : std::string(directory) + "/" + std::string(program);
        if (isExecutable(below(workingDirectory, candidate))) {
            return true;
        }
        if (colon == std::string_view::npos) {
            return false;
        }
        searchPath.remove_prefix(colon + 1);
    }
}

namespace {

// The judgement so far, to which each failed check is told: the first decides, the rest are
// kept only where every check is asked for. True where judging stops.
struct Verdict {
    Judgement judged{Launchability::Launchable, Failure::None, {}, {}};
    Checks checks;

    bool fails(Failure failure, std::string program = {}) {
        if (judged.failure == Failure::None) {
            judged = Judgement{Launchability::NotLaunchable, failure, std::move(program), {}};
        } else {
            judged.alsoFailed.push_back(FailedCheck{failure, std::move(program)});
        }
        return checks == Checks::UntilOneFails;
    }
};

// Steps 3 and 4 of judgeEntry; true where judging stops.
bool programsFail(const DesktopEntry& entry, const ProgramCheck& programFound, Verdict& verdict) {
    // 3. The program that TryExec names is installed; a TryExec that is empty, or cannot be
    //    read, names none.
    const std::optional<std::string_view> workingDirectory =
        entry.workingDirectory ? std::optional<std::string_view>(*entry.workingDirectory)
                               : std::nullopt;
    bool tryExecFound = false;
    if (entry.tryExec && !entry.tryExec->empty()) {
        tryExecFound = programFound(*entry.tryExec, workingDirectory);
        if (!tryExecFound && verdict.fails(Failure::TryExecNotFound, *entry.tryExec)) {
            return true;
        }
    }
    // 4. The Exec line splits into words and its program, the first of them, is installed.
    if (entry.exec && !entry.exec->empty()) {
        std::optional<std::string> program = firstShellWord(*entry.exec);
        if (!program) {
            return verdict.fails(Failure::ExecNotWords);
        }
        // Most entries name the same program in both keys, and it was just found; an empty
        // TryExec was not looked for, so an empty program still is (and is never found).
        const bool sameAsTryExec =
            entry.tryExec && !entry.tryExec->empty() && program == entry.tryExec;
        const bool found = sameAsTryExec ? tryExecFound : programFound(*program, workingDirectory);
        if (!found && verdict.fails(Failure::ExecNotFound, std::move(*program))) {
            return true;
        }
    }
    return false;
}

} // namespace

Judgement judgeEntry(const DesktopEntry& entry, const ProgramCheck& programFound, Checks checks) {
    Verdict verdict{.checks = checks};
    // 1. The first group of the file is [Desktop Entry] (a later one does not make it a
    //    desktop file).
    if (!entry.startsWithDesktopEntry && verdict.fails(Failure::NotDesktopEntry)) {
        return verdict.judged;
    }
    // 2. The entry is an application, not a link or a folder.
    if (!entry.isApplication && verdict.fails(Failure::NotApplication)) {
        return verdict.judged;
    }
    // 3 and 4: its programs.
    if (programsFail(entry, programFound, verdict)) {
        return verdict.judged;
    }
    // 5. Only a file that would load otherwise can hide its ID.
    Judgement& judged = verdict.judged;
    if (entry.hidden) {
        if (judged.failure == Failure::None) {
            return Judgement{Launchability::Hidden, Failure::Hidden, {}, {}};
        }
        judged.alsoFailed.push_back(FailedCheck{Failure::Hidden, {}});
    }
    return judged;
}

Judgement judgePrograms(const DesktopEntry& entry, const ProgramCheck& programFound,
                        Checks checks) {
    Verdict verdict{.checks = checks};
    (void)programsFail(entry, programFound, verdict);
    return verdict.judged;
}

namespace {

std::string checkText(Failure failure, std::string_view program) {
    switch (failure) {
    case Failure::None:
        return {};
    case Failure::Unreadable:
        return "it cannot be read, or does not parse as a desktop file";
    case Failure::NotDesktopEntry:
        return "its first group is not [Desktop Entry]";
    case Failure::NotApplication:
        return "its Type is not Application";
    case Failure::TryExecNotFound:
        return "its TryExec program " + platform::explanation::quoted(program) + " is not found";
    case Failure::ExecNotWords:
        return "its Exec line does not split into words";
    case Failure::ExecNotFound:
        return "its Exec program " + platform::explanation::quoted(program) + " is not found";
    case Failure::Hidden:
        return "it is Hidden";
    }
    return {};
}

} // namespace

std::string failureText(const Judgement& judgement) {
    std::string text = checkText(judgement.failure, judgement.program);
    for (const FailedCheck& also : judgement.alsoFailed) {
        text += ", and " + checkText(also.failure, also.program);
    }
    return text;
}

} // namespace orvane::xdg
