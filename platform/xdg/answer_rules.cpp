#include "platform/xdg/answer_rules.h"

#include "platform/workspace.h"
#include "platform/xdg/environment.h"

#include <cstdlib>

namespace orvane::xdg {
namespace {

std::string_view valueOf(const GetEnv& getenv, const char* name) {
    const char* value = getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

std::optional<AnswerRules> rulesNamed(std::string_view name) {
    for (const AnswerRules rules : {AnswerRules::Gio, AnswerRules::Kde5, AnswerRules::Kde6}) {
        if (name == rulesName(rules)) {
            return rules;
        }
    }
    return std::nullopt;
}

} // namespace

std::string_view rulesName(AnswerRules rules) {
    switch (rules) {
    case AnswerRules::Kde5:
        return "kde5";
    case AnswerRules::Kde6:
        return "kde6";
    case AnswerRules::Gio:
        break;
    }
    return "gio";
}

std::string rulesRefusal(std::string_view value) {
    std::string sentence = "ORVANE_RULES is \"";
    sentence += value;
    sentence += "\", which names no rules: set it to gio, kde5 or kde6, or leave it empty to "
                "follow the session.\n";
    return sentence;
}

std::vector<std::string> sessionDesktops(const GetEnv& getenv) {
    std::vector<std::string> desktops;
    std::string_view list = valueOf(getenv, "XDG_CURRENT_DESKTOP");
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        if (colon != 0) {
            desktops.emplace_back(list.substr(0, colon));
        }
        list.remove_prefix(colon == std::string_view::npos ? list.size() : colon + 1);
    }
    return desktops;
}

std::optional<RulesChoice> chooseRules(const GetEnv& getenv) {
    const std::string_view asked = valueOf(getenv, "ORVANE_RULES");
    if (!asked.empty()) {
        const std::optional<AnswerRules> rules = rulesNamed(asked);
        if (!rules) {
            return std::nullopt;
        }
        std::string reason = "ORVANE_RULES is ";
        reason += asked;
        return RulesChoice{*rules, std::move(reason)};
    }
    for (const std::string& desktop : sessionDesktops(getenv)) {
        if (desktop == "KDE") {
            const std::string_view version = valueOf(getenv, "KDE_SESSION_VERSION");
            if (version == "5") {
                return RulesChoice{AnswerRules::Kde5,
                                   "XDG_CURRENT_DESKTOP names KDE and KDE_SESSION_VERSION is 5"};
            }
            std::string reason = "XDG_CURRENT_DESKTOP names KDE and KDE_SESSION_VERSION is ";
            if (version.empty()) {
                reason += "not set";
            } else {
                reason += '"';
                reason += version;
                reason += '"';
            }
            return RulesChoice{AnswerRules::Kde6, std::move(reason)};
        }
    }
    return RulesChoice{AnswerRules::Gio, "XDG_CURRENT_DESKTOP names no KDE session"};
}

} // namespace orvane::xdg

namespace orvane::platform {

Result<bool> checkAnswerRules() {
    const xdg::GetEnv getenv = [](const char* name) { return std::getenv(name); };
    if (!xdg::chooseRules(getenv)) {
        const char* asked = std::getenv("ORVANE_RULES");
        return Error{.description = xdg::rulesRefusal(asked == nullptr ? "" : asked), .detail = {}};
    }
    return true;
}

} // namespace orvane::platform
