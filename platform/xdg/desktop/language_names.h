#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane::xdg {

// The language names whose Key[name] translations count, best first, as g_get_language_names
// computes them from its locale list (the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is
// set and not empty, else "C"): each ':'-separated name, an empty one included, mapped through
// locale.alias (`aliases`, the file's text), then each of its variants (localeVariants), and
// "C" last. At most maxLanguages names of the list are taken.
std::vector<std::string> languageNames(std::string_view localeList, std::string_view aliases);

} // namespace orvane::xdg
