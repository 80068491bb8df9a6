#include "platform/xdg/query_arena.h"

namespace orvane::xdg {
namespace {

#if defined(ORVANE_CHECKED_ALLOCATION)
constexpr bool carved = false;
#else
constexpr bool carved = true;
#endif

// The first chunk taken from the C library: what the look-ups of a small query hold (a few
// hundred paths and IDs with their nodes); each later one is larger than the last.
constexpr std::size_t firstChunk = std::size_t{4} << 10U;

} // namespace

QueryArena::QueryArena()
    : carver_(carved ? std::make_unique<std::pmr::monotonic_buffer_resource>(firstChunk) : nullptr),
      resource_(carved ? carver_.get() : std::pmr::new_delete_resource()) {}

} // namespace orvane::xdg
