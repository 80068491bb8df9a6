#include "platform/xdg/environment.h"

#include "platform/xdg/desktop/desktop_entry.h"

#include <algorithm>
#include <cstdlib>
#include <pwd.h>
#include <string_view>
#include <unistd.h>

namespace orvane::xdg {
namespace {

std::string_view valueOf(const GetEnv& getenv, const char* name) {
    const char* value = getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

std::vector<std::string> split(std::string_view list, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(separator, start), list.size());
        if (end > start) {
            parts.emplace_back(list.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

// Relative entries are ignored: they would make the answer depend on the working directory.
void appendAbsolute(std::vector<std::string>& dirs, std::string_view dir) {
    if (!dir.empty() && dir.front() == '/') {
        dirs.emplace_back(dir);
    }
}

std::string homeDirectory(const GetEnv& getenv) {
    const std::string_view home = valueOf(getenv, "HOME");
    if (!home.empty()) {
        return std::string(home);
    }
    const struct passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// The user's directory from `variable`, else `fallback` below the home directory.
std::string userDirectory(const GetEnv& getenv, const char* variable, const std::string& home,
                          std::string_view fallback) {
    const std::string_view dir = valueOf(getenv, variable);
    if (!dir.empty()) {
        return std::string(dir);
    }
    return home.empty() ? std::string() : home + "/" + std::string(fallback);
}

// A desktop name becomes part of a file name ("<name>-mimeapps.list"), so only names that
// cannot leave the directory or make an odd name are kept.
bool isDesktopName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::string lowercase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

} // namespace

std::vector<std::string> readLanguages(const GetEnv& getenv) {
    std::string_view chosen;
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        chosen = valueOf(getenv, variable);
        if (!chosen.empty()) {
            break;
        }
    }
    std::vector<std::string> languages = split(chosen, ':');
    // The desktop's own lookup always ends with the C locale, so a Name[C] is found in any
    // locale where nothing better matches.
    if (std::find(languages.begin(), languages.end(), "C") == languages.end()) {
        languages.emplace_back("C");
    }
    return languages;
}

Environment readEnvironment(const GetEnv& getenv) {
    Environment environment;
    const std::string home = homeDirectory(getenv);

    appendAbsolute(environment.dataDirs,
                   userDirectory(getenv, "XDG_DATA_HOME", home, ".local/share"));
    std::string_view dataDirs = valueOf(getenv, "XDG_DATA_DIRS");
    if (dataDirs.empty()) {
        dataDirs = "/usr/local/share:/usr/share";
    }
    for (const std::string& dir : split(dataDirs, ':')) {
        appendAbsolute(environment.dataDirs, dir);
    }

    appendAbsolute(environment.configDirs,
                   userDirectory(getenv, "XDG_CONFIG_HOME", home, ".config"));
    std::string_view configDirs = valueOf(getenv, "XDG_CONFIG_DIRS");
    if (configDirs.empty()) {
        configDirs = "/etc/xdg";
    }
    for (const std::string& dir : split(configDirs, ':')) {
        appendAbsolute(environment.configDirs, dir);
    }

    for (const std::string& name : split(valueOf(getenv, "XDG_CURRENT_DESKTOP"), ':')) {
        if (isDesktopName(name)) {
            environment.desktops.push_back(lowercase(name));
        }
    }

    environment.languages = readLanguages(getenv);
    const char* path = getenv("PATH");
    environment.searchPath = path == nullptr ? std::string(defaultSearchPath) : std::string(path);
    return environment;
}

Environment readProcessEnvironment() {
    return readEnvironment([](const char* name) { return std::getenv(name); });
}

} // namespace orvane::xdg
