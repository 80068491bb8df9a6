#include "platform/xdg/desktop/language_names.h"

#include "platform/xdg/desktop/key_value.h"
#include "platform/xdg/desktop/locale_variants.h"
#include "platform/xdg/registry_limits.h"

#include <unordered_map>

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

using AliasTable = std::unordered_map<std::string_view, std::string_view>;

// "name alias" lines; the first line for a name counts; comments and one-column lines are
// passed over. The name ends at a blank or ':'.
AliasTable readAliases(std::string_view text) {
    AliasTable table;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::size_t length =
            std::min(newline == std::string_view::npos ? text.size() : newline + 1, aliasChunkSize);
        const std::string_view line = strip(text.substr(0, length));
        text.remove_prefix(length);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::size_t nameEnd = line.find_first_of(" \t:");
        if (nameEnd == std::string_view::npos) {
            continue;
        }
        std::size_t start = nameEnd + 1;
        while (start < line.size() && isBlank(line[start])) {
            ++start;
        }
        std::size_t end = start;
        while (end < line.size() && !isBlank(line[end])) {
            ++end;
        }
        if (end > start) {
            table.emplace(line.substr(0, nameEnd), line.substr(start, end - start));
        }
    }
    return table;
}

std::string_view unalias(std::string_view name, const AliasTable& table) {
    for (std::size_t step = 0; step < maxAliasSteps; ++step) {
        const auto found = table.find(name);
        if (found == table.end() || found->second == name) {
            break;
        }
        name = found->second;
    }
    return name;
}

} // namespace

std::vector<std::string> languageNames(std::string_view localeList, std::string_view aliases) {
    const AliasTable table = readAliases(aliases);
    std::vector<std::string> names;
    std::size_t taken = 0;
    while (taken++ < maxLanguages) {
        const std::size_t colon = localeList.find(':');
        for (std::string& variant : localeVariants(unalias(localeList.substr(0, colon), table))) {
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
