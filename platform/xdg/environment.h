#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orvane::xdg {

// What the registry takes from the process environment, read once. Everything below takes
// it as an argument, so tests hand it the tree they built.
struct Environment {
    // XDG_DATA_HOME first, then XDG_DATA_DIRS: the roots that hold mime/ and applications/.
    std::vector<std::string> dataDirs;
    // XDG_CONFIG_HOME first, then XDG_CONFIG_DIRS: the roots that hold mimeapps.list.
    std::vector<std::string> configDirs;
    // XDG_CURRENT_DESKTOP, lowercased, in order; names that could not make a file name left out.
    std::vector<std::string> desktops;
    // The locale names that select a localized key, best first (LANGUAGE, LC_ALL,
    // LC_MESSAGES, LANG), always ending with "C".
    std::vector<std::string> languages;
    // PATH, for finding the programs of desktop entries; the C library's default when unset.
    std::string searchPath;
};

using GetEnv = std::function<const char*(const char*)>;

Environment readEnvironment(const GetEnv& getenv);
Environment readProcessEnvironment();

// The locale names that select a localized key, from the locale variables alone.
std::vector<std::string> readLanguages(const GetEnv& getenv);

} // namespace orvane::xdg
