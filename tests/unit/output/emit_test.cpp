#include "output/emit.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace orvane {
namespace {

using platform::Value;

// Standard error captured through a pipe, standard output through a temporary file.
struct Captured {
    ExitStatus status;
    std::string out;
    std::string err;
};

Captured writeCaptured(const Value& value, std::FILE* out) {
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    const ExitStatus status = writeListing(value, out, platform::FileHandle(pipeEnds[1]));
    ::close(pipeEnds[1]);
    std::string err;
    char buffer[256];
    ssize_t got = 0;
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        err.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    std::string text;
    if (std::fseek(out, 0, SEEK_SET) == 0) {
        while ((got = static_cast<ssize_t>(std::fread(buffer, 1, sizeof buffer, out))) > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        }
    }
    return {status, text, err};
}

TEST(Emit, ShowThatAnEmptyListIsTwoBracketsAndALineBreak) {
    std::FILE* out = std::tmpfile();
    const Captured captured = writeCaptured(Value::List{}, out);
    std::fclose(out);
    EXPECT_EQ(captured.status, exitListed);
    EXPECT_EQ(captured.out, "[]\n");
    EXPECT_EQ(captured.err, "");
}

TEST(Emit, ShowThatInvalidTextIsASerialisationFailureWithNothingPrinted) {
    std::FILE* out = std::tmpfile();
    const Captured captured =
        writeCaptured(Value::List{Value::Dictionary{{"name", std::string("\xFF")}}}, out);
    std::fclose(out);
    EXPECT_EQ(captured.status, exitSerialisationFailed);
    EXPECT_EQ(captured.out, "");
    EXPECT_EQ(captured.err, "failed to serialize JSON: text is not valid UTF-8\n"
                            "in .[0].name: \"\\xff\"\n");
}

TEST(Emit, ShowThatAnUnwritableOutputIsReported) {
    std::FILE* out = std::fopen("/dev/full", "w");
    ASSERT_NE(out, nullptr);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const ExitStatus status =
        writeListing(Value::List{Value("x")}, out, platform::FileHandle(pipeEnds[1]));
    ::close(pipeEnds[1]);
    std::fclose(out);
    char buffer[256] = {};
    const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer - 1);
    ::close(pipeEnds[0]);
    EXPECT_EQ(status, exitOutputFailed);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0))),
              "failed to write output: No space left on device\n");
}

} // namespace
} // namespace orvane
