#pragma once

#include "platform/file_url.h"
#include "platform/value.h"

#include <memory>
#include <optional>
#include <string_view>

namespace orvane::platform {

// The keys of an information dictionary that name an application: its name as shown to the
// user (on the freedesktop.org registry, the Name in the user's language), and its plain
// name (there, the untranslated Name).
inline constexpr std::string_view displayNameKey = "CFBundleDisplayName";
inline constexpr std::string_view bundleNameKey = "CFBundleName";

// An application's information dictionary at its location. Each backend keeps its own
// contents behind the handle; nothing of them is visible here.
class Bundle {
  public:
    struct Contents;

    // No bundle where none can be opened at the location.
    static std::optional<Bundle> withUrl(const FileUrl& location);

    // The value stored under the key, of whatever kind it has, or nothing.
    [[nodiscard]] std::optional<Value> objectForInfoDictionaryKey(std::string_view key) const;

    // What the key stands for on this platform, as the account of a query names it.
    static std::string_view describeKey(std::string_view key);

    explicit Bundle(std::unique_ptr<Contents> contents);
    Bundle(Bundle&&) noexcept;
    Bundle& operator=(Bundle&&) noexcept;
    ~Bundle();

  private:
    std::unique_ptr<Contents> contents_;
};

} // namespace orvane::platform
