#include "platform/xdg/files/read_file.h"
#include "tests/support/temp_tree.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace orvane::xdg {
namespace {

using testing::TempTree;

constexpr std::size_t pageSize = 4096;
constexpr std::size_t mapFrom = 2 * pageSize;
constexpr std::size_t cap = 8 * pageSize;

struct ReadCase {
    const char* says;
    std::size_t size;
    bool given;
};

// Both ways of taking a file in follow the same rules: below the mapping size it is read, at
// or above it mapped, and either way the cap holds and the bytes are the file's.
TEST(ReadOrMapFile, GivesTheFileWholeUpToTheCapWhetherReadOrMapped) {
    const std::vector<ReadCase> cases = {
        {"An empty file is read.", 0, true},
        {"A file below the mapping size is read.", mapFrom - 1, true},
        {"A file of the mapping size is mapped.", mapFrom, true},
        {"A mapped file of the cap's size is given.", cap, true},
        {"A file over the cap is not, mapped or not.", cap + 1, false},
    };
    const TempTree tree;
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.says);
        std::string contents(c.size, 'x');
        for (std::size_t i = 0; i < contents.size(); i += 97) {
            contents[i] = static_cast<char>('a' + i % 26);
        }
        const std::string path = tree.write("file-" + std::to_string(c.size), contents);
        const std::optional<FileText> text = readOrMapFile(path, cap, mapFrom);
        ASSERT_EQ(text.has_value(), c.given);
        if (text) {
            EXPECT_EQ(text->view(), contents);
        }
    }
}

TEST(ReadOrMapFile, TheCheckAndTheFileKindCountBeforeAnythingIsMapped) {
    const TempTree tree;
    const std::string large = tree.write("large", std::string(mapFrom, 'x'));
    EXPECT_FALSE(readOrMapFile(large, cap, mapFrom, [](const struct stat&) { return false; }));
    std::size_t seenSize = 0;
    EXPECT_TRUE(readOrMapFile(large, cap, mapFrom, [&](const struct stat& file) {
        seenSize = static_cast<std::size_t>(file.st_size);
        return true;
    }));
    EXPECT_EQ(seenSize, mapFrom) << "the check looks at the file that is then mapped";
    EXPECT_FALSE(readOrMapFile(tree.mkfifo("fifo"), cap, 0)) << "and without blocking";
    EXPECT_FALSE(readOrMapFile(tree.mkdir("folder"), cap, 0));
    EXPECT_FALSE(readOrMapFile(tree.path("missing"), cap, 0));
}

// A small file is read without a question of what it is: its size is learnt from the reads,
// about the shared buffer's 64 KiB and about the cap alike, and what is no regular file reads
// as what it gives without blocking.
TEST(ReadSmallFile, GivesTheFileWholeUpToTheCapWithoutAskingItsSize) {
    constexpr std::size_t buffer = std::size_t{64} * 1024;
    constexpr std::size_t smallCap = 3 * buffer;
    const std::vector<ReadCase> cases = {
        {"An empty file is read.", 0, true},
        {"A one-byte file is read.", 1, true},
        {"A file just short of the buffer is read.", buffer - 1, true},
        {"A file of the buffer's size is read.", buffer, true},
        {"A file just past the buffer is read.", buffer + 1, true},
        {"A file of the cap's size is read.", smallCap, true},
        {"A file over the cap is not.", smallCap + 1, false},
    };
    const TempTree tree;
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.says);
        std::string contents(c.size, 'x');
        for (std::size_t i = 0; i < contents.size(); i += 89) {
            contents[i] = static_cast<char>('a' + i % 26);
        }
        const std::string path = tree.write("small-" + std::to_string(c.size), contents);
        const std::optional<FileText> text = readSmallFile(path, smallCap);
        ASSERT_EQ(text.has_value(), c.given);
        if (text) {
            EXPECT_EQ(text->view(), contents);
        }
    }
    // Two texts held at once each keep their own bytes.
    const std::optional<FileText> first = readSmallFile(tree.write("one", "first\n"), smallCap);
    const std::optional<FileText> second = readSmallFile(tree.write("two", "second\n"), smallCap);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->view(), "first\n");
    EXPECT_EQ(second->view(), "second\n");

    const std::optional<FileText> fifo = readSmallFile(tree.mkfifo("fifo"), smallCap);
    ASSERT_TRUE(fifo) << "a FIFO with no writer gives nothing, and does not block";
    EXPECT_EQ(fifo->view(), "");
    EXPECT_FALSE(readSmallFile(tree.mkdir("folder"), smallCap));
    const NamedFile missing = readNamedFile(tree.path("missing"), smallCap);
    EXPECT_FALSE(missing.text);
    EXPECT_TRUE(missing.missing);
    const NamedFile dangling = readNamedFile(tree.symlink("nowhere", "dangling"), smallCap);
    EXPECT_FALSE(dangling.text);
    EXPECT_FALSE(dangling.missing) << "a link to nowhere stands there";
}

// Another program may cut a list short while a query holds it mapped: the text then reads as
// zeros where the file shrank, as a changed file, and the query goes on.
TEST(ReadOrMapFile, AMappedFileCutShortReadsAsZerosWhereItShrank) {
    const TempTree tree;
    const std::string path = tree.write("mimeinfo.cache", std::string(3 * pageSize, 'x'));
    const std::optional<FileText> text = readOrMapFile(path, cap, mapFrom);
    ASSERT_TRUE(text);
    ASSERT_EQ(::truncate(path.c_str(), pageSize + 10), 0);
    const std::string_view view = text->view();
    ASSERT_EQ(view.size(), 3 * pageSize);
    EXPECT_EQ(view[pageSize + 5], 'x');
    EXPECT_EQ(view[2 * pageSize + 1], '\0');
}

} // namespace
} // namespace orvane::xdg
