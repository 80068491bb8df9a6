#include "platform/bundle.h"

#include "platform/xdg/process_registry.h"

namespace orvane::platform {

// On this platform an application's bundle is its desktop file, and its information
// dictionary the [Desktop Entry] group, as the registry already read it.
struct Bundle::Contents {
    const xdg::DesktopEntry* entry;
};

std::optional<Bundle> Bundle::withUrl(const FileUrl& location) {
    const xdg::DesktopEntry* entry = xdg::processRegistry().desktopFiles.entry(location.path());
    if (entry == nullptr) {
        return std::nullopt;
    }
    return Bundle(std::make_unique<Contents>(Contents{entry}));
}

std::optional<Value> Bundle::objectForInfoDictionaryKey(std::string_view key) const {
    const std::optional<std::string>* text = nullptr;
    if (key == displayNameKey) {
        text = &contents_->entry->localizedName;
    } else if (key == bundleNameKey) {
        text = &contents_->entry->name;
    }
    if (text == nullptr || !*text) {
        return std::nullopt;
    }
    return Value(**text);
}

std::string_view Bundle::describeKey(std::string_view key) {
    if (key == displayNameKey) {
        return "its Name in the user's language";
    }
    return key == bundleNameKey ? "its untranslated Name" : key;
}

Bundle::Bundle(std::unique_ptr<Contents> contents) : contents_(std::move(contents)) {}
Bundle::Bundle(Bundle&&) noexcept = default;
Bundle& Bundle::operator=(Bundle&&) noexcept = default;
Bundle::~Bundle() = default;

} // namespace orvane::platform
