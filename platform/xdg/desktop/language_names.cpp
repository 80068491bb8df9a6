#include "platform/xdg/desktop/language_names.h"

#include "platform/xdg/desktop/key_value.h"
#include "platform/xdg/desktop/locale_variants.h"
#include "platform/xdg/registry_limits.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace orvane::xdg {
namespace {

// The desktop reads locale.alias through a 256-byte line buffer, so a longer line is read as
// several lines.
constexpr std::size_t aliasChunkSize = 255;

std::string_view strip(std::string_view text) {
    while (!text.empty() && isKeyFileSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isKeyFileSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The name's end: a blank or ':'.
std::size_t nameEnd(std::string_view line) {
    std::size_t end = 0;
    while (end < line.size() && !isBlank(line[end]) && line[end] != ':') {
        ++end;
    }
    return end == line.size() ? std::string_view::npos : end;
}

// The alias of the first "name alias" line for `name`; nothing where there is none. Comments
// and one-column lines are passed over. A query looks up a name or two, so reading the text
// for each costs less than making a table of all its lines.
std::optional<std::string_view> aliasOf(std::string_view name, std::string_view text) {
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::size_t length =
            std::min(newline == std::string_view::npos ? text.size() : newline + 1, aliasChunkSize);
        const std::string_view line = strip(text.substr(0, length));
        text.remove_prefix(length);
        // Most lines are comments or name another locale; neither starts with the name.
        if (!line.starts_with(name)) {
            continue;
        }
        const std::size_t end = nameEnd(line);
        if (end != name.size()) {
            continue;
        }
        std::size_t start = end + 1;
        while (start < line.size() && isBlank(line[start])) {
            ++start;
        }
        std::size_t aliasEnd = start;
        while (aliasEnd < line.size() && !isBlank(line[aliasEnd])) {
            ++aliasEnd;
        }
        if (aliasEnd > start) {
            return line.substr(start, aliasEnd - start);
        }
    }
    return std::nullopt;
}

std::string_view unalias(std::string_view name, std::string_view aliases) {
    for (std::size_t step = 0; step < maxAliasSteps; ++step) {
        const std::optional<std::string_view> alias = aliasOf(name, aliases);
        if (!alias || *alias == name) {
            break;
        }
        name = *alias;
    }
    return name;
}

} // namespace

std::vector<std::string> languageNames(std::string_view localeList, std::string_view aliases) {
    std::vector<std::string> names;
    std::size_t taken = 0;
    while (taken++ < maxLanguages) {
        const std::size_t colon = localeList.find(':');
        for (std::string& variant : localeVariants(unalias(localeList.substr(0, colon), aliases))) {
            names.push_back(std::move(variant));
        }
        if (colon == std::string_view::npos) {
            break;
        }
        localeList.remove_prefix(colon + 1);
    }
    names.emplace_back("C");
    return names;
}

} // namespace orvane::xdg
