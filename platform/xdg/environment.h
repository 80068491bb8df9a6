#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace orvane::xdg {

// What the registry takes from the process environment, read once. The registry's functions
// take it as an argument, so tests hand it the tree they built.
struct Environment {
    // XDG_DATA_HOME first, then XDG_DATA_DIRS: the roots that hold mime/ and applications/.
    std::vector<std::string> dataDirs;
    // XDG_CONFIG_HOME first, then XDG_CONFIG_DIRS: the roots that hold mimeapps.list.
    std::vector<std::string> configDirs;
    // XDG_CURRENT_DESKTOP, lowercased, in order; names that could not make a file name left out.
    std::vector<std::string> desktops;
    // The language names that select a translated key, best first, always ending with "C"
    // (see languageNames).
    std::vector<std::string> languages;
    // PATH, for finding the programs of desktop entries; the C library's default when unset.
    std::string searchPath;
};

using GetEnv = std::function<const char*(const char*)>;

// Where programs are looked for when PATH is not set at all (an empty PATH is the working
// directory alone), as g_find_program_for_path's lookup does.
inline constexpr std::string_view defaultSearchPath = "/bin:/usr/bin:.";

// Where GLib reads the aliases of locale names.
inline constexpr const char* localeAliasPath = "/usr/share/locale/locale.alias";

// Each directory and desktop name counts once, where a variable first names it: a later
// mention could only repeat what the first one said.
Environment readEnvironment(const GetEnv& getenv, std::string_view localeAliases = {});
// The process's own environment and the system's locale.alias.
Environment readProcessEnvironment();

// The home directory of user `uid` in the text of /etc/passwd, from the first line that
// names the user; nothing where none does. Where HOME is unset, a statically linked tool
// reads the file itself, as the C library's lookup through its shared modules cannot be
// loaded safely into it.
std::optional<std::string> homeInPasswordFile(std::string_view text, uid_t uid);

} // namespace orvane::xdg
