/*
 * Keeps the origins of each listed ID in the order added. Adding looks the ID up by views, makes
 * owning key strings only for a new one, and swaps the origin's texts for shared copies, so the
 * caller's own may go afterwards.
 */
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
    origin.file = intern(origin.file);
    origin.group = intern(origin.group);
    origin.type = intern(origin.type);
    found->second.push_back(origin);
}

std::string_view IdOrigins::intern(std::string_view text) {
    if (!texts_) {
        texts_ = std::make_shared<Texts>();
    }
    if (const auto known = texts_->byText.find(text); known != texts_->byText.end()) {
        return known->second;
    }
    // The map's key and value must both view this kept copy, as `text` may not outlive the call.
    const std::string_view kept = texts_->kept.emplace_back(text);
    texts_->byText.emplace(kept, kept);
    return kept;
}

const std::vector<IdOrigin>& IdOrigins::of(const ListedId& listed) const {
    // Static, as the answer is a reference and must outlive the call.
    static const std::vector<IdOrigin> none;
    const auto found = origins_.find(listed);
    return found == origins_.end() ? none : found->second;
}

} // namespace orvane::xdg
