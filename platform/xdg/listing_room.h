#pragma once

#include "platform/xdg/desktop_file_store.h"
#include "platform/xdg/registry_limits.h"

#include <cstddef>
#include <string>
#include <vector>

namespace orvane::xdg {

// Whether the listing has room for one more application, within maxListingBytes. Each is
// first counted at six bytes a byte, which needs no look at its text; only a listing that
// could pass the cap so counted is counted exactly, from its start.
class ListingRoom {
  public:
    explicit ListingRoom(DesktopFileStore& store) : store_(store) {}

    // Takes the room of `path` after those of `listing`, where there is room for it.
    bool admit(const std::vector<std::string>& listing, const std::string& path);

  private:
    DesktopFileStore& store_;
    // The brackets of the array take the place of the last object's comma, and one byte more.
    static constexpr std::size_t listingRoom = maxListingBytes - 1;
    std::size_t left_ = listingRoom;
    bool exact_ = false;
};

} // namespace orvane::xdg
