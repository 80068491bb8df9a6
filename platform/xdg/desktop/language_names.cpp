#include "platform/xdg/desktop/language_names.h"

#include "platform/xdg/desktop/key_value.h"
#include "platform/xdg/desktop/locale_variants.h"
#include "platform/xdg/registry_limits.h"

#include <algorithm>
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

// (name, alias) by name; of the lines for one name, the first comes first. A query looks up
// a handful of names, so one sort costs less than hashing every line.
using AliasTable = std::vector<std::pair<std::string_view, std::string_view>>;

// "name alias" lines; the first line for a name counts; comments and one-column lines are
// passed over.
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
        const std::size_t end = nameEnd(line);
        if (end == std::string_view::npos) {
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
            table.emplace_back(line.substr(0, end), line.substr(start, aliasEnd - start));
        }
    }
    std::stable_sort(table.begin(), table.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return table;
}

std::string_view unalias(std::string_view name, const AliasTable& table) {
    for (std::size_t step = 0; step < maxAliasSteps; ++step) {
        const auto found = std::lower_bound(
            table.begin(), table.end(), name,
            [](const auto& entry, std::string_view key) { return entry.first < key; });
        if (found == table.end() || found->first != name || found->second == name) {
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
