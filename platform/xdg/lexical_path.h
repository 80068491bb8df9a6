#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace orvane::xdg {

// The path with its ".." segments resolved by its text alone, as std::filesystem's
// lexically_normal resolves them: "." and repeated separators go, each ".." takes the name
// before it and leaves that name's separator, a ".." at the root goes, and an empty result of
// a path that was not empty is ".". Written out here, as the standard one brings six
// initialisers of the C++ runtime (its locale facets' among them) into every start.
std::string lexicallyNormal(std::string_view path);

// `directory` and `name` joined as GLib's g_build_filename joins them: the separators at the join
// become one, and the rest of `directory` stays as written ("/usr//share/" and "applications"
// give "/usr//share/applications"). `name` is one path component.
std::string joinPath(std::string_view directory, std::string_view name);

// Whether time `a` is later than time `b`, to the nanosecond.
bool newerThan(const struct timespec& a, const struct timespec& b);

} // namespace orvane::xdg
