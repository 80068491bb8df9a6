#include "tool/small_blocks.h"

#include <array>
#include <cstdlib>
#include <functional>
#include <new>

namespace orvane::smallBlocks {
namespace {

// A small block given back, waiting for the next request of its size.
struct FreeBlock {
    FreeBlock* next;
};

// The start of each chunk: the chunk taken before it, so that a block given back without its
// size can be told from one of the C library's.
struct Chunk {
    Chunk* previous;
};
static_assert(sizeof(Chunk) <= granule && sizeof(FreeBlock) <= granule);

// The blocks given back, by size in granules; none is of size 0, which takes one granule.
std::array<FreeBlock*, largestSmallBlock / granule + 1> freeBlocks{};
Chunk* lastChunk = nullptr;
// What is left of the last chunk.
std::byte* carveFrom = nullptr;
std::size_t carveLeft = 0;

std::size_t granulesOf(std::size_t size) {
    return size == 0 ? 1 : (size + granule - 1) / granule;
}

// As the standard operator new fails: the new handler is asked to make room while there is one.
void* systemBlock(std::size_t size) {
    for (;;) {
        if (void* block = std::malloc(size == 0 ? 1 : size)) {
            return block;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

void* smallBlock(std::size_t size) {
    const std::size_t granules = granulesOf(size);
    if (FreeBlock* block = freeBlocks[granules]) {
        freeBlocks[granules] = block->next;
        return block;
    }
    const std::size_t bytes = granules * granule;
    if (carveLeft < bytes) {
        auto* chunk = static_cast<std::byte*>(systemBlock(chunkSize));
        lastChunk = ::new (chunk) Chunk{lastChunk};
        carveFrom = chunk + granule;
        carveLeft = chunkSize - granule;
    }
    void* block = carveFrom;
    carveFrom += bytes;
    carveLeft -= bytes;
    return block;
}

void giveBack(void* block, std::size_t size) {
    const std::size_t granules = granulesOf(size);
    freeBlocks[granules] = ::new (block) FreeBlock{freeBlocks[granules]};
}

bool inChunks(const void* block) {
    const std::less<const void*> before;
    for (const Chunk* chunk = lastChunk; chunk != nullptr; chunk = chunk->previous) {
        const auto* start = reinterpret_cast<const std::byte*>(chunk);
        if (!before(block, start) && before(block, start + chunkSize)) {
            return true;
        }
    }
    return false;
}

} // namespace
} // namespace orvane::smallBlocks

using namespace orvane::smallBlocks;

void* operator new(std::size_t size) {
    return size <= largestSmallBlock ? smallBlock(size) : systemBlock(size);
}

void operator delete(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    if (size <= largestSmallBlock) {
        giveBack(block, size);
    } else {
        std::free(block);
    }
}

// The compilers give a block back with its size wherever they know it (-fsized-deallocation);
// without it, a small block cannot go back to its list, and stays where it is.
void operator delete(void* block) noexcept {
    if (block != nullptr && !inChunks(block)) {
        std::free(block);
    }
}

// Arrays are the buffers files are read into, given back without their size: the C library's.
void* operator new[](std::size_t size) {
    return systemBlock(size);
}

void operator delete[](void* block) noexcept {
    std::free(block);
}

void operator delete[](void* block, std::size_t /*size*/) noexcept {
    std::free(block);
}
