#include "entry/application_entry.h"

#include "platform/bundle.h"

namespace orvane {

std::string applicationName(const InfoLookup& lookup, const platform::FileUrl& location) {
    if (lookup) {
        for (const std::string_view key : {platform::displayNameKey, platform::bundleNameKey}) {
            const std::optional<platform::Value> value = lookup(key);
            if (value && value->text() != nullptr) {
                return *value->text();
            }
        }
    }
    return location.deletingPathExtension().lastPathComponent();
}

ApplicationEntry makeEntry(std::size_t position, const platform::FileUrl& location) {
    std::string name;
    {
        // The bundle lives only for the lookups.
        const std::optional<platform::Bundle> bundle = platform::Bundle::withUrl(location);
        InfoLookup lookup;
        if (bundle) {
            lookup = [&bundle](std::string_view key) {
                return bundle->objectForInfoDictionaryKey(key);
            };
        }
        name = applicationName(lookup, location);
    }
    return platform::Value::Dictionary{
        {"path", location.path()},
        {"name", std::move(name)},
        {"isDefault", position == 0},
    };
}

} // namespace orvane
