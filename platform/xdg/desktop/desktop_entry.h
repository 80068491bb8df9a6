#pragma once

#include "platform/xdg/desktop/key_file.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::xdg {

// Where programs are looked for when PATH is not set at all (an empty PATH is the working
// directory alone), as the desktop's own lookup does.
inline constexpr std::string_view defaultSearchPath = "/bin:/usr/bin:.";

// A desktop file is a few kilobytes; anything far larger is not one, and is not read.
inline constexpr std::size_t maxDesktopFileSize = 1U << 20U;

enum class Launchability {
    // Not an application that can be started here: the file's first group is not
    // [Desktop Entry], Type is not Application, a TryExec program cannot be found, or the Exec
    // line does not split into words or its program cannot be found.
    NotLaunchable,
    // An application that can be started but asks to be treated as deleted (Hidden=true).
    Hidden,
    Launchable,
};

// Judges a parsed desktop file in the desktop's own order: first group, Type, TryExec, Exec,
// and only then Hidden. Programs are looked for on `searchPath` (PATH); a relative path with a
// '/' and an empty PATH element are taken from the working directory (the Path key is not used).
Launchability launchabilityOf(const KeyFile& desktopFile, std::string_view searchPath);

// The MIME types the desktop file lists in MimeType, as written.
std::vector<std::string> mimeTypesOf(const KeyFile& desktopFile);

// Whether `program` names an executable that is not a directory: a path with a '/' as it is
// (relative ones from the working directory), or a bare name found in one of the ':'-separated
// directories of `searchPath`, where an empty directory is the working directory.
bool programExists(std::string_view program, std::string_view searchPath);

// The first word of an Exec line, with the quoting and escapes of a shell word undone; nothing
// when the line has no word or its quoting is unbalanced anywhere.
std::optional<std::string> execProgram(std::string_view exec);

} // namespace orvane::xdg
