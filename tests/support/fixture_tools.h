#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Fixture builders that run the freedesktop.org tools update-mime-database and
// update-desktop-database. A tool that fails throws std::runtime_error with its output.
namespace orvane::testing {

// Whether both tools are installed; where one is not, the test is skipped (GTEST_SKIP) with a
// message naming its package, and the caller (SetUp or a test body) returns.
bool fixtureToolsInstalled();

// Writes `packageXml` as <dataDir>/mime/packages/orvane-test.xml and compiles <dataDir>/mime.
void compileMimeDatabase(const std::string& dataDir, std::string_view packageXml);

// Writes <applicationsDir>/mimeinfo.cache from its desktop files, its change time after the
// folder's.
void updateDesktopDatabase(const std::string& applicationsDir);

// A MIME package (shared-mime-info XML) holding the given <mime-type> elements.
std::string mimePackage(std::string_view mimeTypeElements);

// The text of a desktop file for an application: [Desktop Entry], Type=Application, and the
// given lines (each ending in '\n') after them.
std::string desktopEntry(std::string_view lines);

// `format` with the number `i` put in, as printf puts it ("app%05zu.desktop"), for the names of
// a fixture's many files; at most 63 bytes.
std::string numbered(const char* format, std::size_t i);

// "a default in ..." gives "ADefaultIn...": a test name gtest accepts, for a row of a table.
std::string testName(std::string_view sentence);

} // namespace orvane::testing
