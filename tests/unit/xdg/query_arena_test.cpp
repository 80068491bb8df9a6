/*
 * Checks the memory behind a query: which allocator it is in each build, that the map's keys use
 * it too, and that arena and map can be moved together. The maps take their resource from a
 * QueryArena, so the arena must be made first and outlive them.
 */
#include "platform/xdg/query_arena.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory_resource>
#include <string>
#include <string_view>
#include <utility>

namespace orvane::xdg {
namespace {

#if defined(ORVANE_CHECKED_ALLOCATION)
constexpr bool checked = true;
#else
constexpr bool checked = false;
#endif

TEST(QueryArena, IsThePoolOrUnderTheSanitizersTheOrdinaryAllocator) {
    const QueryArena arena;
    // Checked both ways: an ordinary build fails if it gets plain new and delete, and a checked
    // build fails if it gets anything else.
    EXPECT_EQ(arena.resource() == std::pmr::new_delete_resource(), checked);
    void* block = arena.resource()->allocate(40, alignof(std::max_align_t));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0U);
    // Size and alignment must be the same as in the call to allocate.
    arena.resource()->deallocate(block, 40, alignof(std::max_align_t));
    // A block larger than any pool's still comes, from the C library.
    void* large = arena.resource()->allocate(std::size_t{1} << 20U);
    ASSERT_NE(large, nullptr);
    arena.resource()->deallocate(large, std::size_t{1} << 20U);
}

TEST(QueryArena, GivesAMapItsNodesAndItsKeys) {
    const QueryArena arena;
    ArenaNameMap<int> map(arena.resource());
    const std::string path = "/usr/share/applications/org.example.Editor.desktop";
    map.emplace(std::string_view(path), 1);
    map.emplace(std::string_view("short"), 2);
    ASSERT_EQ(map.size(), 2U);
    const auto found = map.find(std::string_view(path));
    ASSERT_NE(found, map.end());
    EXPECT_EQ(found->second, 1);
    // The map passes its resource on to its keys; otherwise a long path would be allocated outside
    // the arena.
    EXPECT_EQ(found->first.get_allocator().resource(), arena.resource());
    EXPECT_EQ(map.find(std::string_view("missing")), map.end());
    map.erase(found);
    EXPECT_EQ(map.count(std::string_view(path)), 0U);
}

TEST(QueryArena, MovesWithItsOwner) {
    struct Owner {
        // Must come before the map, which takes its resource from it and has to be destroyed
        // first.
        QueryArena arena;
        ArenaNameMap<int> map{arena.resource()};
    };
    Owner first;
    first.map.emplace(std::string_view("/a/long/enough/path/to/leave/the/string/room"), 7);
    std::pmr::memory_resource* const resource = first.arena.resource();
    Owner second = std::move(first);
    // The address must survive the move, because the map's allocator still points to it.
    EXPECT_EQ(second.arena.resource(), resource);
    EXPECT_EQ(second.map.get_allocator().resource(), resource);
    second.map.emplace(std::string_view("/another/long/path/that/the/pool/must/hold"), 8);
    EXPECT_EQ(second.map.size(), 2U);
}

} // namespace
} // namespace orvane::xdg
