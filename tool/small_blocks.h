#pragma once

#include <cstddef>

// The tool's own operator new and delete (small_blocks.cpp): a block of at most
// largestSmallBlock bytes is carved from memory taken from the C library a chunk at a time,
// and one given back with its size is kept for the next request of the same size, rounded
// up to a granule. A query makes some hundreds of allocations of a few bytes to a few
// hundred, nearly all of a size met for the first time, which the C library serves the slow
// way, from the top of its heap (ARCHITECTURE.md has the figures). The tool runs one thread.
namespace orvane::smallBlocks {

// Every block is aligned as operator new must align it, and sized in steps of that.
inline constexpr std::size_t granule = alignof(std::max_align_t);
// Strings, the nodes of maps and sets, short vectors. A larger block (a file's buffer, a long
// list) is the C library's, so that its memory serves blocks of other sizes once it is freed.
inline constexpr std::size_t largestSmallBlock = 512;
// What small blocks are carved from: room for some hundreds of them.
inline constexpr std::size_t chunkSize = std::size_t{64} * 1024;

} // namespace orvane::smallBlocks
