#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane::xdg {

// The locale names that a Key[locale] may carry to match `locale`
// (language[_TERRITORY][.CODESET][@MODIFIER]), best first: every combination of the parts
// present, the modifier weighing most, then the territory, then the codeset, down to the bare
// language. The desktop's own lookup tries the codeset variants too, so a file that
// translates Name[de_DE.UTF-8] is read the same way here.
std::vector<std::string> localeVariants(std::string_view locale);

} // namespace orvane::xdg
