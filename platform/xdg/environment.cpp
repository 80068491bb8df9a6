#include "platform/xdg/environment.h"

#include "platform/ascii.h"
#include "platform/name_set.h"
#include "platform/xdg/desktop/language_names.h"
#include "platform/xdg/files/read_file.h"
#include "platform/xdg/lexical_path.h"
#include "platform/xdg/registry_limits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#if ORVANE_USERS_THROUGH_NSS
#include <pwd.h>
#endif
#include <unistd.h>

namespace orvane::xdg {
namespace {

std::string_view valueOf(const GetEnv& getenv, const char* name) {
    const char* value = getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

// The non-empty parts of a ':'-separated list.
std::vector<std::string_view> split(std::string_view list) {
    std::vector<std::string_view> parts;
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        if (colon != 0) {
            parts.push_back(list.substr(0, colon));
        }
        list.remove_prefix(colon == std::string_view::npos ? list.size() : colon + 1);
    }
    return parts;
}

// Adds each name once. Relative directories are ignored: they would make the answer depend
// on the working directory.
class UniqueList {
  public:
    explicit UniqueList(std::vector<std::string>& names) : names_(names) {}
    void addDirectory(std::string_view dir) {
        if (dir.starts_with('/')) {
            add(std::string(dir));
        }
    }
    void add(std::string name) {
        if (seen_.insert(name).second) {
            names_.push_back(std::move(name));
        }
    }

  private:
    std::vector<std::string>& names_;
    platform::NameSet seen_;
};

// HOME, else the home directory the user database gives the user, as GLib's
// g_get_home_dir finds it.
std::string homeDirectory(const GetEnv& getenv) {
    const std::string_view home = valueOf(getenv, "HOME");
    if (!home.empty()) {
        return std::string(home);
    }
#if ORVANE_USERS_THROUGH_NSS
    const struct passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
#else
    // A password file of many thousands of users is a few megabytes.
    constexpr std::size_t maxPasswordFileSize = std::size_t{16} << 20U;
    const std::optional<FileText> passwd = readSmallFile("/etc/passwd", maxPasswordFileSize);
    return passwd ? homeInPasswordFile(passwd->view(), ::getuid()).value_or("") : "";
#endif
}

// The user's directory from `variable`, else `fallback` (two components) below the home
// directory, joined as g_build_filename joins them.
std::string userDirectory(const GetEnv& getenv, const char* variable, const std::string& home,
                          std::string_view first, std::string_view second = {}) {
    const std::string_view dir = valueOf(getenv, variable);
    if (!dir.empty()) {
        return std::string(dir);
    }
    if (home.empty()) {
        return {};
    }
    std::string path = joinPath(home, first);
    return second.empty() ? path : joinPath(path, second);
}

// The system directories: each list, and the user's directory before it, count each
// directory once.
void readDirectories(std::vector<std::string>& dirs, const std::string& userDir,
                     std::string_view systemDirs) {
    UniqueList unique(dirs);
    unique.addDirectory(userDir);
    for (std::string_view dir : split(systemDirs)) {
        unique.addDirectory(dir);
    }
}

// A desktop name becomes part of a file name ("<name>-mimeapps.list"), so only names that
// cannot leave the directory or make an odd name are kept.
bool isDesktopName(std::string_view name) {
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

// The desktop's locale list: the first of the variables that is set and not empty.
std::string_view localeList(const GetEnv& getenv) {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string_view value = valueOf(getenv, variable);
        if (!value.empty()) {
            return value;
        }
    }
    return "C";
}

} // namespace

std::optional<std::string> homeInPasswordFile(std::string_view text, uid_t uid) {
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // name:password:uid:gid:gecos:home:shell; the shell may be left out.
        std::array<std::string_view, 6> fields{};
        std::size_t count = 0;
        for (; count < fields.size(); ++count) {
            const std::size_t colon = line.find(':');
            fields[count] = line.substr(0, colon);
            if (colon == std::string_view::npos) {
                ++count;
                break;
            }
            line.remove_prefix(colon + 1);
        }
        const std::string_view id = fields[2];
        uid_t value = 0;
        const auto [stop, error] = std::from_chars(id.data(), id.data() + id.size(), value);
        if (count == fields.size() && error == std::errc() && stop == id.data() + id.size() &&
            !id.empty() && value == uid) {
            return std::string(fields[5]);
        }
    }
    return std::nullopt;
}

Environment readEnvironment(const GetEnv& getenv, std::string_view localeAliases) {
    Environment environment;
    const std::string home = homeDirectory(getenv);

    std::string_view dataDirs = valueOf(getenv, "XDG_DATA_DIRS");
    readDirectories(environment.dataDirs,
                    userDirectory(getenv, "XDG_DATA_HOME", home, ".local", "share"),
                    dataDirs.empty() ? "/usr/local/share:/usr/share" : dataDirs);
    std::string_view configDirs = valueOf(getenv, "XDG_CONFIG_DIRS");
    readDirectories(environment.configDirs,
                    userDirectory(getenv, "XDG_CONFIG_HOME", home, ".config"),
                    configDirs.empty() ? "/etc/xdg" : configDirs);

    UniqueList desktops(environment.desktops);
    for (std::string_view name : split(valueOf(getenv, "XDG_CURRENT_DESKTOP"))) {
        if (isDesktopName(name)) {
            desktops.add(platform::asciiLowercase(name));
        }
    }

    environment.sessionDesktops = sessionDesktops(getenv);
    environment.rules = chooseRules(getenv).value_or(RulesChoice{});

    environment.languages = languageNames(localeList(getenv), localeAliases);
    const char* path = getenv("PATH");
    environment.searchPath = path == nullptr ? std::string(defaultSearchPath) : std::string(path);
    return environment;
}

Environment readProcessEnvironment() {
    const std::optional<FileText> aliases = readSmallFile(localeAliasPath, maxLocaleAliasSize);
    return readEnvironment([](const char* name) { return std::getenv(name); },
                           aliases ? aliases->view() : std::string_view());
}

} // namespace orvane::xdg
