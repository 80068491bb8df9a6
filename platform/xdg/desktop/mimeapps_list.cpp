#include "platform/xdg/desktop/mimeapps_list.h"

#include "platform/xdg/desktop/key_value.h"

#include <unordered_map>

namespace orvane::xdg {

std::vector<Association> readAssociations(const KeyFile& file, std::string_view group,
                                          const TypeFilter& keep) {
    const KeyFile::Group* found = file.group(group);
    if (found == nullptr) {
        return {};
    }
    // A repeated key stands at its first place with the value of its last line, as the
    // desktop reads each key name the file lists and then looks its value up.
    std::vector<std::string> order;
    std::unordered_map<std::string, const std::string*> lastValue;
    for (const KeyFile::Entry& entry : found->entries) {
        std::string key = writtenKey(entry);
        const auto [slot, added] = lastValue.insert_or_assign(key, &entry.value);
        if (added) {
            order.push_back(std::move(key));
        }
    }
    std::vector<Association> associations;
    for (std::string& type : order) {
        if (keep && !keep(type)) {
            continue;
        }
        // A value that is not a valid list gives the type nothing here.
        if (std::optional<std::vector<std::string>> ids = decodeStringList(*lastValue[type])) {
            associations.push_back(Association{std::move(type), std::move(*ids)});
        }
    }
    return associations;
}

MimeAppsList readMimeAppsList(const KeyFile& file, const TypeFilter& keep) {
    return MimeAppsList{readAssociations(file, "Default Applications", keep),
                        readAssociations(file, "Added Associations", keep),
                        readAssociations(file, "Removed Associations", keep)};
}

} // namespace orvane::xdg
