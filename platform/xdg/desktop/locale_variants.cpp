#include "platform/xdg/desktop/locale_variants.h"

#include <cstdint>

namespace orvane::xdg {
namespace {

enum Part : std::uint8_t {
    codesetPart = 1U,
    territoryPart = 2U,
    modifierPart = 4U,
};

struct LocaleParts {
    std::string_view language;
    std::string_view territory; // with its '_'
    std::string_view codeset;   // with its '.'
    std::string_view modifier;  // with its '@'
    unsigned present = 0;
};

// Each separator is looked for only after the one before it, so "de_DE@euro.x" has the
// territory "_DE@euro" and the codeset ".x", as g_get_locale_variants splits it.
LocaleParts split(std::string_view locale) {
    const std::size_t underscore = locale.find('_');
    const std::size_t dot = locale.find('.', underscore == std::string_view::npos ? 0 : underscore);
    std::size_t at =
        locale.find('@', dot != std::string_view::npos
                             ? dot
                             : (underscore == std::string_view::npos ? 0 : underscore));
    LocaleParts parts;
    std::size_t end = locale.size();
    if (at != std::string_view::npos) {
        parts.modifier = locale.substr(at);
        parts.present |= modifierPart;
        end = at;
    }
    if (dot != std::string_view::npos) {
        parts.codeset = locale.substr(dot, end - dot);
        parts.present |= codesetPart;
        end = dot;
    }
    if (underscore != std::string_view::npos) {
        parts.territory = locale.substr(underscore, end - underscore);
        parts.present |= territoryPart;
        end = underscore;
    }
    parts.language = locale.substr(0, end);
    return parts;
}

} // namespace

std::vector<std::string> localeVariants(std::string_view locale) {
    const LocaleParts parts = split(locale);
    std::vector<std::string> variants;
    for (unsigned subset = parts.present + 1; subset-- > 0;) {
        if ((subset & ~parts.present) != 0) {
            continue;
        }
        std::string variant(parts.language);
        if ((subset & territoryPart) != 0) {
            variant += parts.territory;
        }
        if ((subset & codesetPart) != 0) {
            variant += parts.codeset;
        }
        if ((subset & modifierPart) != 0) {
            variant += parts.modifier;
        }
        variants.push_back(std::move(variant));
    }
    return variants;
}

} // namespace orvane::xdg
