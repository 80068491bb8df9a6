#pragma once

#include "tests/support/process.h"
#include "tests/support/tie_blocks.h"
#include "tests/support/xdg_tree.h"

#include <string>
#include <vector>

// KService 5's answer on a hermetic tree: kbuildsycoca5 builds the tree's cache once for each
// hash seed, in a cache folder of the tree's own, and the reference program reads it.
namespace orvane::testing {

// The seeds 0 to kserviceSeeds - 1: each rebuild orders a tie afresh, so four show a tie of
// two moving with odds of 7 in 8, and a tree costs about a third of a second.
inline constexpr int kserviceSeeds = 4;

// Where the menu that kbuildsycoca5 needs is installed (Debian's libkf5service-bin).
inline constexpr const char* kserviceMenu = "/etc/xdg/menus/kf5-applications.menu";

// Whether kbuildsycoca5 and its menu are installed.
bool kserviceInstalled();

// Copies the menu into `configDir`/menus, for a test whose XDG_CONFIG_DIRS are its own.
void installKServiceMenu(const std::string& configDir);

// KService's listings of each of `types`, one a seed, in `environment` (the tree's, with
// what a case adds); the menu is installed in the tree's config folder first. Throws
// std::runtime_error where kbuildsycoca5 or the reference fails.
std::vector<SeededListings> kserviceListings(const XdgTree& xdg, const Environment& environment,
                                             const std::vector<std::string>& types,
                                             int seeds = kserviceSeeds);

// KService's listing for the type that Qt gives `file`, from seed 0's cache.
std::vector<Listed> kserviceListingOfFile(const XdgTree& xdg, const Environment& environment,
                                          const std::string& file);

// The desktop-file ID of `path` in `environment`'s data folders: the path under the first
// data folder's applications/ that holds it, '/' made '-'; the path itself where none does.
std::string desktopFileId(const Environment& environment, const std::string& path);

} // namespace orvane::testing
