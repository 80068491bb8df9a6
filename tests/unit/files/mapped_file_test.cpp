#include "platform/xdg/files/mapped_file.h"
#include "tests/support/temp_tree.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace orvane::xdg {
namespace {

constexpr std::size_t pageSize = 4096;

TEST(MappedFile, AFileTruncatedWhileMappedReadsAsZerosWhereItShrank) {
    const testing::TempTree tree;
    const std::string path = tree.write("cache", std::string(3 * pageSize, 'x'));
    auto file = MappedFile::open(path, 1U << 20);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->bytes().size(), 3 * pageSize);

    ASSERT_EQ(::truncate(path.c_str(), pageSize + 10), 0);

    const auto bytes = file->bytes();
    EXPECT_EQ(bytes[pageSize + 5], std::byte{'x'}) << "what the file still holds reads as it is";
    EXPECT_EQ(bytes[2 * pageSize + 1], std::byte{0}) << "a page the file no longer holds";
    EXPECT_EQ(bytes[3 * pageSize - 1], std::byte{0});
}

TEST(MappedFile, OnlyRegularFilesUnderTheCapAreMapped) {
    const testing::TempTree tree;
    const std::string small = tree.write("small", "abc");
    EXPECT_TRUE(MappedFile::open(small, 3).has_value());
    EXPECT_FALSE(MappedFile::open(small, 2).has_value());
    EXPECT_FALSE(MappedFile::open(tree.mkdir("folder"), 100).has_value());
    EXPECT_FALSE(MappedFile::open(tree.mkfifo("fifo"), 100).has_value()) << "and without blocking";
    EXPECT_FALSE(MappedFile::open(tree.path("missing"), 100).has_value());
    const auto empty = MappedFile::open(tree.write("empty", ""), 100);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->bytes().empty());
}

// The handler takes care of faults in mapped files only: any other SIGBUS ends the process
// as it would have without it (by the signal, or where a sanitizer handles it, its report).
TEST(MappedFileDeathTest, ASigbusFromElsewhereStillEndsTheProcess) {
    const testing::TempTree tree;
    const auto file = MappedFile::open(tree.write("cache", "abc"), 100);
    ASSERT_TRUE(file);
    EXPECT_DEATH(::kill(::getpid(), SIGBUS), "") << "a signal sent";

    // A fault on a mapping of someone else's making.
    const std::string other = tree.write("other", std::string(2 * pageSize, 'x'));
    const int fd = ::open(other.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    void* mapped = ::mmap(nullptr, 2 * pageSize, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    ASSERT_NE(mapped, MAP_FAILED);
    ASSERT_EQ(::truncate(other.c_str(), 0), 0);
    EXPECT_DEATH((void)*static_cast<volatile const char*>(mapped), "") << "a fault elsewhere";
    ::munmap(mapped, 2 * pageSize);
}

} // namespace
} // namespace orvane::xdg
