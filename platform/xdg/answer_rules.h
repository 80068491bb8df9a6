#pragma once

#include <string>
#include <string_view>

namespace orvane::xdg {

// Whose rules rank the applications: GIO's, which the GTK desktops show, or those of KDE
// Plasma's service registry, of Plasma 5 or of Plasma 6.
enum class AnswerRules { Gio, Kde5, Kde6 };

// The rules a run follows, and what chose them, as the account of a query tells it.
struct RulesChoice {
    AnswerRules rules = AnswerRules::Gio;
    std::string reason;
};

// The name ORVANE_RULES gives the rules.
std::string_view rulesName(AnswerRules rules);

// What standard error says of an ORVANE_RULES that names no rules.
std::string rulesRefusal(std::string_view value);

} // namespace orvane::xdg
