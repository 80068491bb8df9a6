#include "platform/xdg/desktop/desktop_entry.h"

#include "platform/xdg/desktop/shell_words.h"

#include <sys/stat.h>
#include <unistd.h>

namespace orvane::xdg {
namespace {

constexpr std::string_view desktopGroup = "Desktop Entry";

// Executable and not a directory. The superuser may "execute" any file as far as access()
// says, so for it an execute bit must be set too.
bool isExecutable(const std::string& path) {
    if (::access(path.c_str(), X_OK) != 0) {
        return false;
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return ::getuid() != 0;
    }
    if (S_ISDIR(status.st_mode)) {
        return false;
    }
    return ::getuid() != 0 || (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

// The program of a TryExec or Exec value that is set and not empty is found, or there is none.
bool isFoundWhereGiven(const std::optional<std::string>& program, std::string_view searchPath) {
    return !program || program->empty() || programExists(*program, searchPath);
}

} // namespace

bool programExists(std::string_view program, std::string_view searchPath) {
    if (program.find('/') != std::string_view::npos) {
        return isExecutable(std::string(program));
    }
    while (true) {
        const std::size_t colon = searchPath.find(':');
        const std::string_view directory = searchPath.substr(0, colon);
        const std::string candidate = directory.empty()
                                          ? std::string(program)
                                          : std::string(directory) + "/" + std::string(program);
        if (isExecutable(candidate)) {
            return true;
        }
        if (colon == std::string_view::npos) {
            return false;
        }
        searchPath.remove_prefix(colon + 1);
    }
}

std::optional<std::string> execProgram(std::string_view exec) {
    std::optional<std::vector<std::string>> words = splitShellWords(exec);
    if (!words) {
        return std::nullopt;
    }
    return std::move(words->front());
}

Launchability launchabilityOf(const KeyFile& desktopFile, std::string_view searchPath) {
    // 1. The first group of the file is [Desktop Entry] (a later one does not make it a
    //    desktop file).
    if (desktopFile.groups().empty() || desktopFile.groups().front().name != desktopGroup) {
        return Launchability::NotLaunchable;
    }
    // 2. The entry is an application, not a link or a folder.
    if (desktopFile.string(desktopGroup, "Type") != "Application") {
        return Launchability::NotLaunchable;
    }
    // 3. The program that TryExec names is installed.
    if (!isFoundWhereGiven(desktopFile.string(desktopGroup, "TryExec"), searchPath)) {
        return Launchability::NotLaunchable;
    }
    // 4. The Exec line splits into words and its program is installed.
    const std::optional<std::string> exec = desktopFile.string(desktopGroup, "Exec");
    if (exec && !exec->empty()) {
        const std::optional<std::string> program = execProgram(*exec);
        if (!program || !programExists(*program, searchPath)) {
            return Launchability::NotLaunchable;
        }
    }
    // 5. Only a file that would load otherwise can hide its ID.
    if (desktopFile.boolean(desktopGroup, "Hidden") == true) {
        return Launchability::Hidden;
    }
    return Launchability::Launchable;
}

std::vector<std::string> mimeTypesOf(const KeyFile& desktopFile) {
    return desktopFile.stringList(desktopGroup, "MimeType").value_or(std::vector<std::string>{});
}

} // namespace orvane::xdg
