#include "platform/xdg/id_origins.h"

namespace orvane::xdg {

std::size_t IdOrigins::KeyHash::operator()(const ListedId& key) const noexcept {
    constexpr std::size_t odd = 0x9E3779B97F4A7C15U;
    const platform::NameHash hash;
    return (hash(key.type) * odd ^ hash(key.id)) * odd + static_cast<std::size_t>(key.group);
}

void IdOrigins::add(const ListedId& listed, IdOrigin origin) {
    auto found = origins_.find(listed);
    if (found == origins_.end()) {
        found = origins_
                    .emplace(Key{listed.group, std::string(listed.type), std::string(listed.id)},
                             std::vector<IdOrigin>{})
                    .first;
    }
    found->second.push_back(std::move(origin));
}

const std::vector<IdOrigin>& IdOrigins::of(const ListedId& listed) const {
    static const std::vector<IdOrigin> none;
    const auto found = origins_.find(listed);
    return found == origins_.end() ? none : found->second;
}

std::string describe(const IdOrigin& origin) {
    if (origin.group.empty()) {
        return "the MimeType key of " + origin.file;
    }
    return origin.file + ", [" + origin.group + "] " + origin.type + " (line " +
           std::to_string(origin.line) + ")";
}

} // namespace orvane::xdg
