#pragma once

#include "platform/xdg/desktop/desktop_entry.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::xdg {

enum class Launchability {
    // Not an application that can be started here: the file's first group is not
    // [Desktop Entry], Type is not Application, a TryExec program cannot be found, or the Exec
    // line does not split into words or its program cannot be found.
    NotLaunchable,
    // An application that can be started but asks to be treated as deleted (Hidden=true).
    Hidden,
    Launchable,
};

// Whether a program exists, given its name and the working directory it is looked for from:
// programExists on a search path, or a memory of its answers.
using ProgramCheck =
    std::function<bool(std::string_view program, std::optional<std::string_view> workingDirectory)>;
// Which check an entry failed, where it is not Launchable.
enum class Failure {
    None,
    Unreadable, // no entry: the file could not be read, or does not parse
    NotDesktopEntry,
    NotApplication,
    TryExecNotFound,
    ExecNotWords,
    ExecNotFound,
    Hidden,
};

// A check an entry failed, and the program that was not found, for TryExecNotFound and
// ExecNotFound.
struct FailedCheck {
    Failure failure = Failure::Unreadable;
    std::string program;
};

struct Judgement {
    Launchability launchability = Launchability::NotLaunchable;
    Failure failure = Failure::Unreadable;
    // The program that was not found, for TryExecNotFound and ExecNotFound.
    std::string program;
    // Where every check was asked for, those failed after the first: a person who fixes one
    // is told the rest at once.
    std::vector<FailedCheck> alsoFailed;
};

// Whether judging stops at the first check that fails, as the registry does, or makes every
// check, for the account of a query.
enum class Checks { UntilOneFails, Every };

// Judges a desktop entry in g_desktop_app_info_load_from_keyfile's order: first group, Type,
// TryExec, Exec, and only then Hidden, the programs checked by `programFound` with the entry's Path
// as the working directory. The verdict is the same whichever `checks` are made.
Judgement judgeEntry(const DesktopEntry& entry, const ProgramCheck& programFound,
                     Checks checks = Checks::UntilOneFails);

// The same judgement of the programs alone, TryExec's and Exec's, whatever the entry's first
// group, Type and Hidden say: KDE's rules judge those themselves.
Judgement judgePrograms(const DesktopEntry& entry, const ProgramCheck& programFound,
                        Checks checks = Checks::UntilOneFails);

// Why an entry so judged is not listed, as a person reads it, every failed check named;
// empty for one that is Launchable.
std::string failureText(const Judgement& judgement);

// Whether `program` names an executable that is not a directory, as g_find_program_for_path finds a
// program to start: a program that is not absolute is first taken relative to
// `workingDirectory` where one is given (and not empty); a path with a '/' is tried as it
// stands (relative ones from the working directory); then, unless the program is absolute,
// below each ':'-separated directory of `searchPath`, where an empty directory is the
// working directory and a relative one is again taken below `workingDirectory`.
bool programExists(std::string_view program, std::string_view searchPath,
                   std::optional<std::string_view> workingDirectory = std::nullopt);

} // namespace orvane::xdg
