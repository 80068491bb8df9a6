#include "platform/file_handle.h"

#include <cstddef>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace orvane::platform {
namespace {

// A pipe whose reading end is drained on a thread of its own, so that a write larger than the
// pipe holds goes through in several parts.
class Pipe {
  public:
    Pipe() {
        int ends[2] = {-1, -1};
        if (::pipe(ends) == 0) {
            read_ = ends[0];
            write_ = ends[1];
        }
    }
    ~Pipe() {
        closeWriter();
        if (read_ >= 0) {
            ::close(read_);
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    [[nodiscard]] bool open() const { return read_ >= 0 && write_ >= 0; }
    [[nodiscard]] int writer() const { return write_; }
    void closeWriter() {
        if (write_ >= 0) {
            ::close(write_);
            write_ = -1;
        }
    }
    // Everything written until the writing end is closed.
    [[nodiscard]] std::string drain() const {
        std::string out;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(read_, buffer, sizeof buffer)) > 0) {
            out.append(buffer, static_cast<std::size_t>(got));
        }
        return out;
    }

  private:
    int read_ = -1;
    int write_ = -1;
};

TEST(FileHandle, WritesEveryByteOfAShortMessage) {
    Pipe pipe;
    ASSERT_TRUE(pipe.open());
    EXPECT_TRUE(FileHandle(pipe.writer()).writeData("usage: orvane <file-path>\n"));
    EXPECT_TRUE(FileHandle(pipe.writer()).writeData(""));
    pipe.closeWriter();
    EXPECT_EQ(pipe.drain(), "usage: orvane <file-path>\n");
}

TEST(FileHandle, WritesWhatThePipeTakesInParts) {
    Pipe pipe;
    ASSERT_TRUE(pipe.open());
    std::string large(1U << 20, 'x');
    large.back() = '\n';
    std::string read;
    std::thread reader([&] { read = pipe.drain(); });
    const bool written = FileHandle(pipe.writer()).writeData(large);
    pipe.closeWriter();
    reader.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(read, large);
}

TEST(FileHandle, SaysWhenTheBytesCannotBeWritten) {
    Pipe pipe;
    ASSERT_TRUE(pipe.open());
    const int closed = ::dup(pipe.writer());
    ASSERT_GE(closed, 0);
    ::close(closed);
    EXPECT_FALSE(FileHandle(closed).writeData("lost\n")) << "a closed descriptor";
    const int readOnly = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(readOnly, 0);
    EXPECT_FALSE(FileHandle(readOnly).writeData("lost\n")) << "a descriptor open for reading";
    ::close(readOnly);
}

} // namespace
} // namespace orvane::platform
