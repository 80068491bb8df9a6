#pragma once

#include "platform/xdg/environment.h"
#include "tests/support/fixture_tools.h"
#include "tests/support/process.h"
#include "tests/support/temp_tree.h"

#include <string>
#include <string_view>

namespace orvane::testing {

// A MIME package of a few common types: text/plain (*.txt), text/x-csrc (*.c, a kind of
// text/plain), application/pdf (*.pdf, alias application/x-pdf, magic "%PDF-"), image/png
// (*.png, with its signature), and inode/directory.
std::string commonMimePackage();
// The <mime-type> elements of that package, for a package that adds to them.
std::string commonMimeTypes();

// A hermetic freedesktop.org tree in a temporary directory: a home with its data and config
// folders, two system data folders, a system config folder, and bin/, the only folder on PATH,
// holding the program "app" that the applications of addApplication run.
// Its users check fixtureToolsInstalled() first.
struct XdgTree {
    TempTree tree;
    std::string home = tree.mkdir("home");
    std::string dataHome = tree.mkdir("home/.local/share");
    std::string configHome = tree.mkdir("home/.config");
    std::string systemData = tree.mkdir("usr/share");        // first in XDG_DATA_DIRS
    std::string vendorData = tree.mkdir("opt/vendor/share"); // second in XDG_DATA_DIRS
    std::string configDir = tree.mkdir("etc/xdg");           // XDG_CONFIG_DIRS
    std::string bin = tree.mkdir("bin");
    std::string program = installProgram("app");

    // HOME, the XDG_* folders above and PATH; add LANG, XDG_CURRENT_DESKTOP etc. as a test needs.
    [[nodiscard]] Environment environment() const;
    // The same tree as the registry reads it from that environment, for the registry's own
    // functions: its folders in order, no desktop, the C locale, and bin/ as the search path.
    [[nodiscard]] xdg::Environment registryEnvironment() const;

    // An executable that does nothing, in bin/; returns its path.
    std::string installProgram(std::string_view name) const;

    // Writes <dataDir>/applications/<relative>; the desktop-file ID is `relative` with '/'
    // turned into '-'. Returns the file's path.
    std::string writeDesktopFile(const std::string& dataDir, std::string_view relative,
                                 std::string_view contents) const;

    // An application that runs "app" and lists the ';'-separated `mimeTypes`, with `moreLines`
    // (each ending in '\n') added to its [Desktop Entry]. Returns the file's path.
    std::string addApplication(const std::string& dataDir, std::string_view relative,
                               std::string_view name, std::string_view mimeTypes,
                               std::string_view moreLines = "") const;

    // Writes a file such as mimeapps.list or gnome-mimeapps.list into `dir`, a config folder
    // or a data folder's applications/ folder. Returns its path.
    std::string writeList(const std::string& dir, std::string_view name,
                          std::string_view contents) const;

    // Runs update-desktop-database on each data folder's applications/ that exists.
    void indexApplications() const;

    // Compiles `packageXml` into the first system data folder.
    void compileMime(std::string_view packageXml = commonMimePackage()) const;
};

} // namespace orvane::testing
