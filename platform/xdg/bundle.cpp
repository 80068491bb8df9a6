#include "platform/bundle.h"

#include "platform/xdg/desktop/desktop_entry.h"
#include "platform/xdg/desktop/key_file.h"
#include "platform/xdg/environment.h"
#include "platform/xdg/read_file.h"

#include <cstdlib>

namespace orvane::platform {
namespace {

constexpr std::string_view desktopGroup = "Desktop Entry";

} // namespace

// On this platform an application's bundle is its desktop file, and its information
// dictionary the [Desktop Entry] group.
struct Bundle::Contents {
    xdg::KeyFile file;
};

std::optional<Bundle> Bundle::withUrl(const FileUrl& location) {
    Result<std::string> text = xdg::readSmallFile(location.path(), xdg::maxDesktopFileSize);
    if (!text) {
        return std::nullopt;
    }
    Result<xdg::KeyFile> file = xdg::KeyFile::parse(*text);
    if (!file || file->group(desktopGroup) == nullptr) {
        return std::nullopt;
    }
    return Bundle(std::make_unique<Contents>(Contents{std::move(file).value()}));
}

std::optional<Value> Bundle::objectForInfoDictionaryKey(std::string_view key) const {
    std::optional<std::string> text;
    if (key == "CFBundleDisplayName") {
        // The locale is the process's, read once like the rest of the environment.
        static const std::vector<std::string> languages =
            xdg::readLanguages([](const char* name) { return std::getenv(name); });
        text = contents_->file.localeString(desktopGroup, "Name", languages);
    } else if (key == "CFBundleName") {
        text = contents_->file.string(desktopGroup, "Name");
    }
    if (!text) {
        return std::nullopt;
    }
    return Value(std::move(*text));
}

Bundle::Bundle(std::unique_ptr<Contents> contents) : contents_(std::move(contents)) {}
Bundle::Bundle(Bundle&&) noexcept = default;
Bundle& Bundle::operator=(Bundle&&) noexcept = default;
Bundle::~Bundle() = default;

} // namespace orvane::platform
