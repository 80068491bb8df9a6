#include "entry/application_entry.h"

#include "platform/bundle.h"
#include "platform/explanation.h"

namespace orvane {

std::string applicationName(const InfoLookup& lookup, const platform::FileUrl& location) {
    namespace explanation = platform::explanation;
    if (lookup) {
        for (const std::string_view key : {platform::displayNameKey, platform::bundleNameKey}) {
            const std::optional<platform::Value> value = lookup(key);
            if (value && value->text() != nullptr) {
                if (explanation::wanted()) {
                    explanation::say("name: " + explanation::quoted(*value->text()) + " for " +
                                     explanation::quoted(location.path()) + ", from " +
                                     std::string(platform::Bundle::describeKey(key)));
                }
                return *value->text();
            }
        }
    }
    std::string name = location.deletingPathExtension().lastPathComponent();
    if (explanation::wanted()) {
        explanation::say(
            "name: " + explanation::quoted(name) + " for " + explanation::quoted(location.path()) +
            ", from the file name" +
            (lookup ? ", as it names itself in neither key" : ", as it cannot be opened"));
    }
    return name;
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
