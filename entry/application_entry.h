#pragma once

#include "platform/file_url.h"
#include "platform/value.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// One application of the listing: a dictionary with the members "path" (text), "name" (text)
// and "isDefault" (boolean), in that order.
using ApplicationEntry = platform::Value;

// The record for the application at `location`, the `position`-th of the registry's answer;
// only the first is the default.
ApplicationEntry makeEntry(std::size_t position, const platform::FileUrl& location);

// Looks a key up in an application's information dictionary: its value, of whatever kind,
// or nothing.
using InfoLookup = std::function<std::optional<platform::Value>(std::string_view key)>;

// The name rule: "CFBundleDisplayName" if it is text, else "CFBundleName" if that is text,
// else the location's file name without its last extension. A value of another kind counts
// as missing; text is taken as it is, even when empty. Without a bundle, `lookup` is empty.
std::string applicationName(const InfoLookup& lookup, const platform::FileUrl& location);

} // namespace orvane
