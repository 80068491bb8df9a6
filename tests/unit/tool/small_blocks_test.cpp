// The tool's operator new and delete, which this program links in place of the library's.
#include "tool/small_blocks.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <new>
#include <vector>

namespace orvane::smallBlocks {
namespace {

bool aligned(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block) % granule == 0;
}

struct Held {
    unsigned char* bytes;
    std::size_t size;
};

TEST(SmallBlocks, BlocksOfEverySizeAreAlignedAndApart) {
    std::vector<Held> held;
    for (std::size_t size = 0; size <= largestSmallBlock + 2 * granule; ++size) {
        auto* bytes = static_cast<unsigned char*>(::operator new(size));
        ASSERT_TRUE(aligned(bytes)) << size;
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<unsigned char>(size);
        }
        held.push_back(Held{bytes, size});
    }
    for (const Held& block : held) {
        for (std::size_t i = 0; i < block.size; ++i) {
            ASSERT_EQ(block.bytes[i], static_cast<unsigned char>(block.size))
                << "a block of " << block.size << " bytes was written over";
        }
        ::operator delete(block.bytes, block.size);
    }
}

struct ReuseCase {
    const char* says;
    std::size_t freed;     // the size the block is given back with; 0: without its size
    std::size_t requested; // the size of the next request
    bool givenAgain;
};

TEST(SmallBlocks, ABlockGivenBackWithItsSizeServesTheNextRequestOfItsGranules) {
    const std::vector<ReuseCase> cases = {
        {"The same size.", 40, 40, true},
        {"Another size of as many granules.", 40, granule * 3, true},
        {"A size of one granule more.", 40, granule * 3 + 1, false},
        {"No bytes take one granule.", 1, 0, true},
        {"The largest small block.", largestSmallBlock, largestSmallBlock, true},
        {"Given back without its size, a small block is not given again.", 0, 40, false},
    };
    for (const ReuseCase& row : cases) {
        SCOPED_TRACE(row.says);
        void* first = ::operator new(row.freed == 0 ? 40 : row.freed);
        if (row.freed == 0) {
            ::operator delete(first);
        } else {
            ::operator delete(first, row.freed);
        }
        void* next = ::operator new(row.requested);
        EXPECT_EQ(next == first, row.givenAgain);
        ::operator delete(next, row.requested);
    }
}

TEST(SmallBlocks, LargeBlocksAndArraysAreTheLibrarys) {
    for (const std::size_t size : {largestSmallBlock + 1, chunkSize, 4 * chunkSize}) {
        SCOPED_TRACE(size);
        auto* block = static_cast<unsigned char*>(::operator new(size));
        EXPECT_TRUE(aligned(block));
        block[0] = 1;
        block[size - 1] = 2;
        ::operator delete(block, size);
        auto* unsized = static_cast<unsigned char*>(::operator new(size));
        unsized[size - 1] = 3;
        ::operator delete(unsized);
    }
    for (const std::size_t size : {std::size_t{0}, std::size_t{24}, chunkSize}) {
        SCOPED_TRACE(size);
        auto* array = new unsigned char[size + 1];
        EXPECT_TRUE(aligned(array));
        array[size] = 4;
        delete[] array;
    }
}

} // namespace
} // namespace orvane::smallBlocks
