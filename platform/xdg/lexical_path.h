#pragma once

#include <string>
#include <string_view>

namespace orvane::xdg {

// The path with its ".." segments resolved by its text alone, as std::filesystem's
// lexically_normal resolves them: "." and repeated separators go, each ".." takes the name
// before it and leaves that name's separator, a ".." at the root goes, and an empty result of
// a path that was not empty is ".". Written out here, as the standard one brings six
// initialisers of the C++ runtime (its locale facets' among them) into every start.
std::string lexicallyNormal(std::string_view path);

} // namespace orvane::xdg
