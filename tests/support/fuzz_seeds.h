#pragma once

#include <string>
#include <string_view>

// Where ORVANE_FUZZ_SEEDS names a folder, the fixtures the tests write are kept there as seeds
// for the fuzz targets, by kind: <folder>/mime_cache, desktop, list. CI runs the suite so once
// before fuzzing, so that every fuzz run starts from real files rather than from nothing.
namespace orvane::testing {

// Keeps the contents of a fixture file called `fileName` (its last path component) where it
// is of a kind a fuzz target reads; does nothing otherwise, or where the variable is unset.
void keepAsFuzzSeed(std::string_view fileName, std::string_view contents);

// The same for a file a fixture tool wrote (update-mime-database, update-desktop-database).
void keepFileAsFuzzSeed(const std::string& path);

} // namespace orvane::testing
