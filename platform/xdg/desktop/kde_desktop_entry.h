#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::xdg {

// The keys of [Desktop Entry] that KDE's rules read, each its last line as written (still
// escaped): unset where the file does not have it.
struct KdeEntryKeys {
    std::optional<std::string> type = std::nullopt;
    std::optional<std::string> hidden = std::nullopt;
    std::optional<std::string> mimeType = std::nullopt;
    std::optional<std::string> initialPreference = std::nullopt;
    std::optional<std::string> allowDefault = std::nullopt;
    std::optional<std::string> onlyShowIn = std::nullopt;
    std::optional<std::string> notShowIn = std::nullopt;
    std::optional<std::string> serviceTypes = std::nullopt;
    std::optional<std::string> kdeServiceTypes = std::nullopt;

    [[nodiscard]] std::size_t textSize() const;
};

// The two generations of KDE's service registry, whose rules differ.
enum class KServiceGeneration { Five, Six };

// A type (or service type) an entry names, as written, with the preference it gives it there.
struct ServiceTypeClaim {
    // The caller's own copy of the name, which outlives the claim (ClaimFilter).
    std::string_view type;
    int preference = 1;
};

// Which claims are kept: for a type as written, the caller's own copy of it to keep the claim
// under, or nothing to leave it out. A query keeps those of a few types alone.
using ClaimFilter = std::function<std::optional<std::string_view>(std::string_view)>;

// The boolean as KDE's configuration reads it: true unless the value is false, no, off or 0
// in any case, an empty value included; `fallback` where the key is not there.
bool kconfigBoolean(const std::optional<std::string>& raw, bool fallback);

// The integer of a value as Qt converts text: blanks around it and a sign allowed.
std::optional<int> qtInteger(std::string_view text);

// Whether the entry's Type is one the registry takes: none (an application), Application or
// Service.
bool isServiceType(const KdeEntryKeys& keys);
// Whether it is Type=Application, which a missing Type counts as.
bool isApplicationType(const KdeEntryKeys& keys);

// Every type the entry names with its preference, in the order the registry adds them. Under
// Five: ServiceTypes, X-KDE-ServiceTypes and MimeType, then "Application" for an application
// that does not name it, each at InitialPreference (1 where it is no integer) or at the number
// that follows it in its list ("MimeType=a/b;7;"). Under Six: the MimeType elements alone,
// each at 1, numbers included.
// Only the types `keep` accepts are given, under the names it gives.
std::vector<ServiceTypeClaim>
serviceTypeClaims(const KdeEntryKeys& keys, KServiceGeneration generation, const ClaimFilter& keep);

// Whether the entry is shown in the session of `desktops` (as the session writes them):
// OnlyShowIn, where it is there, must name one; else NotShowIn must name none. No desktop at
// all counts as "KDE".
bool shownInDesktops(const KdeEntryKeys& keys, const std::vector<std::string>& desktops);

// Under Five an entry with AllowDefault=false goes after those that allow it.
bool allowsDefault(const KdeEntryKeys& keys);

} // namespace orvane::xdg
