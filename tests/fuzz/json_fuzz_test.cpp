// The JSON fuzz target, built by the test build's own compiler (which may order a call's
// arguments otherwise than the fuzz build's clang) and run on short inputs that end flush
// against a page no one may read: a read past the input's end stops the program.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Two pages, the second unreadable; each input is copied to the end of the first.
class GuardedInput {
  public:
    GuardedInput() {
        void* mapped = ::mmap(nullptr, 2 * pageSize_, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            return;
        }
        pages_ = static_cast<std::uint8_t*>(mapped);
        if (::mprotect(pages_ + pageSize_, pageSize_, PROT_NONE) != 0) {
            ::munmap(pages_, 2 * pageSize_);
            pages_ = nullptr;
        }
    }
    ~GuardedInput() {
        if (pages_ != nullptr) {
            ::munmap(pages_, 2 * pageSize_);
        }
    }
    GuardedInput(const GuardedInput&) = delete;
    GuardedInput& operator=(const GuardedInput&) = delete;

    [[nodiscard]] bool ready() const { return pages_ != nullptr; }

    void run(const std::vector<std::uint8_t>& input) {
        ASSERT_LE(input.size(), pageSize_);
        std::uint8_t* start = pages_ + (pageSize_ - input.size());
        if (!input.empty()) {
            std::memcpy(start, input.data(), input.size());
        }
        EXPECT_EQ(LLVMFuzzerTestOneInput(start, input.size()), 0);
    }

  private:
    std::size_t pageSize_ = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::uint8_t* pages_ = nullptr;
};

struct FuzzInput {
    const char* says;
    std::vector<std::uint8_t> bytes;
};

TEST(JsonFuzz, NeverReadsPastItsInput) {
    GuardedInput guarded;
    ASSERT_TRUE(guarded.ready());
    // Kind 0 is a text, 0xC0 a list and 0xC1 a dictionary; each is followed by its length
    // byte (a count for a container).
    const std::vector<FuzzInput> inputs = {
        {"An empty input builds a value.", {}},
        {"A text whose length byte is the input's last byte.", {0x00, 0x05}},
        {"A text longer than what is left.", {0x00, 0xFF, 'a', 'b'}},
        {"A text that fills the input exactly.", {0x00, 0x02, 'o', 'k'}},
        {"A dictionary's key whose length byte ends the input.", {0xC1, 0x01, 0x09}},
        {"A list of texts, the last cut short.", {0xC0, 0x02, 0x00, 0x01, 'x', 0x00, 0x04}},
        {"A number cut short.", {0x02, 0x40, 0x09}},
    };
    for (const FuzzInput& input : inputs) {
        SCOPED_TRACE(input.says);
        guarded.run(input.bytes);
    }
}

TEST(JsonFuzz, NeverReadsPastAnyInputOfTwoBytes) {
    GuardedInput guarded;
    ASSERT_TRUE(guarded.ready());
    for (unsigned first = 0; first < 256; ++first) {
        for (unsigned second = 0; second < 256; ++second) {
            guarded.run({static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)});
        }
    }
}

} // namespace
