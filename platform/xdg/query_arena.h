#pragma once

#include "platform/name_set.h"

#include <functional>
#include <memory>
#include <memory_resource>
#include <string>
#include <unordered_map>

namespace orvane::xdg {

// Memory of its own for a structure that a query fills as it goes and keeps to its end (the
// desktop files it has read, the look-ups of IDs): its many small blocks, the nodes of maps and
// their keys, are carved one after another from chunks taken from the C library, where each
// would otherwise be a call into the C library's allocator, and nothing is given back before
// the arena goes. So what is kept in one is let go only with it: its users erase nothing, and
// what they keep is bounded by the registry's limits. Under the sanitizers
// (ORVANE_CHECKED_ALLOCATION) it is the ordinary allocator, so that every block stays checked.
// The tool runs one thread. The chunks move with their owner.
class QueryArena {
  public:
    QueryArena();
    [[nodiscard]] std::pmr::memory_resource* resource() const { return resource_; }

  private:
    std::unique_ptr<std::pmr::memory_resource> carver_;
    std::pmr::memory_resource* resource_;
};

// A map by name whose nodes and keys come from an arena; found by std::string_view.
template <typename Value>
using ArenaNameMap =
    std::pmr::unordered_map<std::pmr::string, Value, platform::NameHash, std::equal_to<>>;

} // namespace orvane::xdg
