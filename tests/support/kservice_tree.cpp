/*
 * Gets KService's listings by running two programs in turn: kbuildsycoca5 builds a cache, then the
 * reference program reads it and its lines are parsed. Both must run in the same environment,
 * which names the cache folder and the hash seed. All seeds share that one folder, so a seed's
 * answer has to be read before the next build. A program that fails, or output that does not
 * parse, throws std::runtime_error.
 */
#include "tests/support/kservice_tree.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace orvane::testing {
namespace {

std::string cacheFolder(const XdgTree& xdg) {
    return xdg.tree.path("kservice-cache");
}

// Works on its own copy of the environment, so the caller's stays as it was; values it already had
// for these variables are replaced.
Environment withCache(const XdgTree& xdg, Environment environment, int seed) {
    environment["XDG_CACHE_HOME"] = cacheFolder(xdg);
    environment["QT_HASH_SEED"] = std::to_string(seed);
    // Qt would otherwise warn on standard error of every run that its seed is forced.
    environment["QT_LOGGING_RULES"] = "*=false";
    return environment;
}

void buildCache(const Environment& environment) {
    const std::optional<std::string> builder = findSystemProgram("kbuildsycoca5");
    if (!builder) {
        throw std::runtime_error(
            "kbuildsycoca5 is not installed (Debian package libkf5service-bin)");
    }
    // Asks for a full rebuild, as the folder may still hold the cache of the seed before, whose
    // order must not carry over.
    const RunResult built = run(*builder, {"--noincremental"}, environment);
    if (built.exitStatus != 0) {
        std::ostringstream message;
        message << "kbuildsycoca5 failed: " << built;
        throw std::runtime_error(message.str());
    }
}

std::vector<Listed> parsed(const std::string& line) {
    // The line feed that lines() took off is put back for readListing.
    std::optional<std::vector<Listed>> listing = readListing(line + "\n");
    if (!listing) {
        throw std::runtime_error("the KService reference wrote no listing: " + line);
    }
    return *listing;
}

// Keeps empty lines, so that the lines can be counted against the types asked for; a final line
// feed adds none.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        out.push_back(line);
    }
    return out;
}

// An empty entry in the middle is kept: "/a::/b" gives three, and desktopFileId passes over the
// empty one.
std::vector<std::string> splitPath(const std::string& folders) {
    std::vector<std::string> out;
    std::istringstream in(folders);
    std::string folder;
    while (std::getline(in, folder, ':')) {
        out.push_back(folder);
    }
    return out;
}

} // namespace

bool kserviceInstalled() {
    return findSystemProgram("kbuildsycoca5").has_value() && std::filesystem::exists(kserviceMenu);
}

void installKServiceMenu(const std::string& configDir) {
    std::filesystem::create_directories(configDir + "/menus");
    // Overwriting lets several calls use the same tree; without it the second copy would throw.
    std::filesystem::copy_file(kserviceMenu, configDir + "/menus/kf5-applications.menu",
                               std::filesystem::copy_options::overwrite_existing);
}

std::vector<SeededListings> kserviceListings(const XdgTree& xdg, const Environment& environment,
                                             const std::vector<std::string>& types, int seeds) {
    installKServiceMenu(xdg.configDir);
    // Indexed by type, then by seed: two types and four seeds give two entries of four listings
    // each.
    std::vector<SeededListings> listings(types.size());
    for (int seed = 0; seed < seeds; ++seed) {
        const Environment seeded = withCache(xdg, environment, seed);
        buildCache(seeded);
        const RunResult answer = run(KSERVICE_REFERENCE_BINARY, types, seeded);
        const std::vector<std::string> answered = lines(answer.out);
        // The reference answers one line a type, in the order asked. The count is checked before
        // the lines are matched to types by index.
        if (answer.exitStatus != 0 || answered.size() != types.size()) {
            std::ostringstream message;
            message << "the KService reference failed: " << answer;
            throw std::runtime_error(message.str());
        }
        for (std::size_t i = 0; i < types.size(); ++i) {
            listings[i].push_back(parsed(answered[i]));
        }
    }
    return listings;
}

std::vector<Listed> kserviceListingOfFile(const XdgTree& xdg, const Environment& environment,
                                          const std::string& file) {
    installKServiceMenu(xdg.configDir);
    const Environment seeded = withCache(xdg, environment, 0);
    buildCache(seeded);
    const RunResult answer = run(KSERVICE_REFERENCE_BINARY, {"--file", file}, seeded);
    if (answer.exitStatus != 0) {
        std::ostringstream message;
        message << "the KService reference failed: " << answer;
        throw std::runtime_error(message.str());
    }
    // No output at all is handed on as an empty line, since front() on an empty vector is
    // undefined.
    return parsed(lines(answer.out).empty() ? "" : lines(answer.out).front());
}

std::string desktopFileId(const Environment& environment, const std::string& path) {
    // The home folder goes in first, so it wins over XDG_DATA_DIRS. A variable that is not set
    // adds nothing; no default folders stand in for it.
    std::vector<std::string> dataDirs;
    const auto home = environment.find("XDG_DATA_HOME");
    if (home != environment.end()) {
        dataDirs.push_back(home->second);
    }
    const auto dirs = environment.find("XDG_DATA_DIRS");
    if (dirs != environment.end()) {
        for (std::string& dir : splitPath(dirs->second)) {
            dataDirs.push_back(std::move(dir));
        }
    }
    for (const std::string& dir : dataDirs) {
        const std::string applications = dir + "/applications/";
        // The slash that ends `applications` keeps a sibling such as "applications-old" from
        // matching. With "/d" as a data folder, "/d/applications/kde/a.desktop" becomes
        // "kde-a.desktop".
        if (!dir.empty() && path.starts_with(applications)) {
            std::string id = path.substr(applications.size());
            std::replace(id.begin(), id.end(), '/', '-');
            return id;
        }
    }
    return path;
}

} // namespace orvane::testing
