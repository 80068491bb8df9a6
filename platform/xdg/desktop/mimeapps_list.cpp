#include "platform/xdg/desktop/mimeapps_list.h"

#include "platform/xdg/desktop/key_file_reader.h"
#include "platform/xdg/desktop/key_value.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

namespace orvane::xdg {
namespace {

enum Group : std::size_t {
    defaultsGroup,
    addedGroup,
    removedGroup,
    addedKdeGroup,
    removedKdeGroup,
    noGroup
};

Group groupNamed(std::string_view name, ListKind kind) {
    if (name == "Default Applications") {
        return defaultsGroup;
    }
    if (kind == ListKind::DefaultsOnly) {
        return noGroup;
    }
    if (name == (kind == ListKind::MimeInfoCache ? "MIME Cache" : "Added Associations")) {
        return addedGroup;
    }
    if (kind == ListKind::KdeMimeApps) {
        if (name == "Added KDE Service Associations") {
            return addedKdeGroup;
        }
        if (name == "Removed KDE Service Associations") {
            return removedKdeGroup;
        }
    }
    return name == "Removed Associations" ? removedGroup : noGroup;
}

// The wanted keys of one group in order of first appearance, each with its last value.
struct GroupLines {
    std::vector<std::pair<std::string_view, std::string_view>> lines;
    std::unordered_map<std::string_view, std::size_t> index;

    void set(std::string_view key, std::string_view value) {
        const auto [found, added] = index.try_emplace(key, lines.size());
        if (added) {
            lines.emplace_back(key, value);
        } else {
            lines[found->second].second = value;
        }
    }

    [[nodiscard]] std::vector<Association> associations(std::string_view text, IdBudget& budget,
                                                        std::vector<Association>& notLists) const {
        std::vector<Association> out;
        for (const auto& [type, value] : lines) {
            if (std::optional<std::vector<std::string>> ids =
                    decodeStringList(value, budget.ids, budget.bytes)) {
                // Decoded within the budget, every ID kept fits it.
                for (const std::string& id : *ids) {
                    (void)budget.take(id.size());
                }
                out.push_back(Association{std::string(type), std::move(*ids),
                                          static_cast<std::size_t>(value.data() - text.data())});
            } else {
                notLists.push_back(Association{
                    std::string(type), {}, static_cast<std::size_t>(value.data() - text.data())});
            }
        }
        return out;
    }
};

} // namespace

std::optional<MimeAppsList> readMimeAppsList(std::string_view text, ListKind kind,
                                             const platform::NameSet& wanted, IdBudget& budget) {
    // Most keys of a long list are ruled out by the filter, and their lines only checked.
    KeyFilter wantedKeys;
    for (const std::string& name : wanted) {
        wantedKeys.add(name);
    }
    const KeyFilter noKeys;
    std::array<GroupLines, noGroup> groups;
    Group current = noGroup;
    KeyFileReader reader(text, &noKeys, wholeLines);
    while (reader.next()) {
        if (reader.openedGroup()) {
            current = groupNamed(reader.group(), kind);
            reader.setFilter(current == noGroup ? &noKeys : &wantedKeys);
        } else if (current != noGroup && wanted.contains(reader.writtenKey())) {
            groups[current].set(reader.writtenKey(), reader.value());
        }
    }
    if (reader.failed()) {
        return std::nullopt;
    }
    std::vector<Association> notLists;
    std::vector<Association> defaults = groups[defaultsGroup].associations(text, budget, notLists);
    std::vector<Association> added = groups[addedGroup].associations(text, budget, notLists);
    std::vector<Association> removed = groups[removedGroup].associations(text, budget, notLists);
    std::vector<Association> addedKde = groups[addedKdeGroup].associations(text, budget, notLists);
    std::vector<Association> removedKde =
        groups[removedKdeGroup].associations(text, budget, notLists);
    return MimeAppsList{std::move(defaults), std::move(added),      std::move(removed),
                        std::move(addedKde), std::move(removedKde), std::move(notLists)};
}

} // namespace orvane::xdg
