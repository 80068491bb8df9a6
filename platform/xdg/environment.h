#pragma once

#include "platform/xdg/answer_rules.h"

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
    // XDG_CURRENT_DESKTOP's names as the session writes them, for OnlyShowIn and NotShowIn.
    std::vector<std::string> sessionDesktops;
    // The rules the answer follows, from ORVANE_RULES or the session; GIO's where ORVANE_RULES
    // names none (the tool refuses that before anything is read).
    RulesChoice rules;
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

// The rules ORVANE_RULES names, else those of the session (XDG_CURRENT_DESKTOP,
// KDE_SESSION_VERSION); nothing where ORVANE_RULES is set to something else.
std::optional<RulesChoice> chooseRules(const GetEnv& getenv);
// XDG_CURRENT_DESKTOP's non-empty names, as written.
std::vector<std::string> sessionDesktops(const GetEnv& getenv);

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
