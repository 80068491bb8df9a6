/*
 * Opens real files in a temporary tree to check which ones MappedFile accepts, what its bytes read
 * as once the file has shrunk, and that a SIGBUS not raised by a mapping still kills the process.
 */
#include "platform/xdg/files/mapped_file.h"
#include "tests/support/temp_tree.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace orvane::xdg {
namespace {

TEST(MappedFile, AFileTruncatedWhileMappedReadsAsZerosWhereItShrank) {
    const testing::TempTree tree;
    const std::string path = tree.write("cache", std::string(3 * 4096, 'x'));
    auto file = MappedFile::open(path, 1U << 20);
    ASSERT_TRUE(file.ok()) << file.error().description;
    ASSERT_EQ(file->bytes().size(), 3U * 4096);

    // With 4096-byte pages, 4106 bytes still occupy pages 0 and 1, so page 2, from byte 8192 on,
    // loses its backing and a read there raises SIGBUS.
    ASSERT_EQ(::truncate(path.c_str(), 4096 + 10), 0);

    const auto bytes = file->bytes();
    EXPECT_EQ(bytes[4096 + 5], std::byte{'x'}) << "what the file still holds reads as it is";
    EXPECT_EQ(bytes[2 * 4096 + 1], std::byte{0}) << "a page the file no longer holds";
    EXPECT_EQ(bytes[3 * 4096 - 1], std::byte{0});
}

TEST(MappedFile, OnlyRegularFilesUnderTheCapAreMapped) {
    const testing::TempTree tree;
    const std::string small = tree.write("small", "abc");
    EXPECT_TRUE(MappedFile::open(small, 3).ok());
    EXPECT_FALSE(MappedFile::open(small, 2).ok());
    EXPECT_FALSE(MappedFile::open(tree.mkdir("folder"), 100).ok());
    EXPECT_FALSE(MappedFile::open(tree.mkfifo("fifo"), 100).ok()) << "and without blocking";
    EXPECT_FALSE(MappedFile::open(tree.path("missing"), 100).ok());
    // mmap refuses a length of zero, yet an empty file must open and give no bytes.
    const auto empty = MappedFile::open(tree.write("empty", ""), 100);
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->bytes().empty());
}

// The handler takes care of faults in mapped files only: any other SIGBUS ends the process
// as it would have without it.
TEST(MappedFileDeathTest, ASigbusFromElsewhereStillEndsTheProcess) {
    const testing::TempTree tree;
    const auto file = MappedFile::open(tree.write("cache", "abc"), 100);
    ASSERT_TRUE(file.ok());
    // EXPECT_EXIT runs this in a child process, so the signal ends the child and not the test run.
    // The mapping is open by then.
    EXPECT_EXIT(::kill(::getpid(), SIGBUS), ::testing::KilledBySignal(SIGBUS), "");
}

} // namespace
} // namespace orvane::xdg
