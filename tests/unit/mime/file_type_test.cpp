#include "platform/xdg/files/read_file.h"
#include "platform/xdg/mime/file_type.h"
#include "platform/xdg/mime/mime_database.h"
#include "tests/support/fixture_tools.h"
#include "tests/support/process.h"
#include "tests/support/temp_tree.h"
#include "tests/support/test_mime_types.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace orvane::xdg {
namespace {

using testing::TempTree;

// A call that has not answered by then is taken to hang.
constexpr std::chrono::milliseconds hangLimit{10000};
// Who a privileged test process becomes to meet permission errors.
constexpr uid_t nobody = 65534;
// What a child reports where it could not drop its privileges.
constexpr std::string_view cannotDrop = "(cannot drop privileges)";
// GIO's sniffing cap, past which content is never seen.
constexpr std::size_t sniffCap = 16384;
// Where GIO sniffed up to before it read 16 KiB.
constexpr std::size_t oldSniffCap = 4096;

// A later data directory that calls a type of the main package an alias.
constexpr std::string_view aliasTypes = R"(
  <mime-type type="application/x-orvane-new"><alias type="application/x-orvane-old"/></mime-type>
)";
// Magic that spans five bytes only.
constexpr std::string_view narrowTypes = R"(
  <mime-type type="image/x-orvane-picture">
    <magic priority="50"><match type="string" offset="0" value="PIC!"/></magic>
  </mime-type>
)";
// Names only, no magic at all.
constexpr std::string_view noMagicTypes = R"(
  <mime-type type="application/x-orvane-alpha"><glob pattern="*.dual"/></mime-type>
)";

// The compiled databases, shared by the tests: compiling is the slow part.
struct Databases {
    TempTree tree;
    std::optional<MimeDatabase> main;
    std::optional<MimeDatabase> aliased;
    std::optional<MimeDatabase> narrow;
    std::optional<MimeDatabase> noMagic;
};

std::unique_ptr<Databases> compileAll() {
    auto databases = std::make_unique<Databases>();
    const TempTree& tree = databases->tree;
    for (const auto& [dir, types] :
         {std::pair{"main", testing::testMimeTypes()}, std::pair{"aliases", aliasTypes},
          std::pair{"narrow", narrowTypes}, std::pair{"nomagic", noMagicTypes}}) {
        testing::compileMimeDatabase(tree.path(dir), testing::mimePackage(types));
    }
    databases->main = MimeDatabase::load({tree.path("main")});
    databases->aliased = MimeDatabase::load({tree.path("main"), tree.path("aliases")});
    databases->narrow = MimeDatabase::load({tree.path("narrow")});
    databases->noMagic = MimeDatabase::load({tree.path("nomagic")});
    return databases;
}

class FileTypeTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (testing::findSystemProgram("update-mime-database")) {
            databases_ = compileAll();
        }
    }
    static void TearDownTestSuite() { databases_.reset(); }

    void SetUp() override {
        if (!databases_) {
            GTEST_SKIP() << "update-mime-database is not installed (Debian package "
                            "shared-mime-info)";
        }
    }

    static const Databases& all() { return *databases_; }
    static const MimeDatabase& main() { return *databases_->main; }

    TempTree files_;

  private:
    static inline std::unique_ptr<Databases> databases_;
};

// Runs `body` in a child process and returns what it answered, or nothing where it did not
// answer within hangLimit (the child is then killed), so that a hang fails the test instead
// of blocking it. With `asNobody`, a privileged child first becomes an unprivileged user.
std::optional<std::string> inChild(const std::function<std::string()>& body,
                                   bool asNobody = false) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("cannot create a pipe: ") + std::strerror(errno));
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        std::string answer;
        if (asNobody && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)) {
            answer = cannotDrop;
        } else {
            answer = body();
        }
        const ssize_t ignored = ::write(ends[1], answer.data(), answer.size());
        static_cast<void>(ignored);
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string answer;
    bool finished = false;
    const auto deadline = std::chrono::steady_clock::now() + hangLimit;
    while (!finished) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wanted{ends[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&wanted, 1, static_cast<int>(left.count())) == 0) {
            break;
        }
        char buffer[256];
        const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
        if (got > 0) {
            answer.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            finished = true;
        }
    }
    ::close(ends[0]);
    if (!finished) {
        ::kill(child, SIGKILL);
    }
    ::waitpid(child, nullptr, 0);
    if (!finished) {
        return std::nullopt;
    }
    return answer;
}

std::string typeOrNone(const std::string& path, const MimeDatabase& database) {
    return contentTypeOfFile(path, database).value_or("(no type)");
}

std::span<const std::byte> bytesOf(std::string_view text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

struct ContentCase {
    const char* sentence;
    std::string name;
    std::string content;
    std::string expected;
};

TEST_F(FileTypeTest, RegularFilesAreTypedByNameThenContent) {
    const std::string text4k(oldSniffCap, 'a');
    const std::string text16k(sniffCap, 'a');
    const std::vector<ContentCase> cases = {
        {"a name with one glob decides without reading", "photo.pic", "not a picture\x01",
         "image/x-orvane-picture"},
        {"a name with no glob takes the sniffed type", "photo", "PIC!data",
         "image/x-orvane-picture"},
        {"binary content matching no magic, without a glob, is unknown", "blob",
         std::string("\x01\x02\x03", 3), "application/octet-stream"},
        {"text matching no magic is plain text", "notes", "plain words\n\tcaf\xc3\xa9\r\n",
         "text/plain"},
        {"backspace, form feed and bytes above 0x7f still look like text", "controls",
         "a\b\f\xe9\xff\x80", "text/plain"},
        {"a vertical tab makes content binary", "vertical", "ab\v", "application/octet-stream"},
        {"an escape byte makes content binary", "escaped", "colour \x1b[0m\n",
         "application/octet-stream"},
        {"a NUL byte makes content binary", "nul", std::string("text\0more", 9),
         "application/octet-stream"},
        {"DEL passes where the first 128 bytes hold no other control", "deleted", "text\x7f",
         "text/plain"},
        {"DEL after a backspace makes content binary", "backspaced", "\btext\x7f",
         "application/octet-stream"},
        {"a control byte within the first 128 bytes makes content binary", "early",
         std::string(127, 'a') + "\x01", "application/octet-stream"},
        {"a control byte past the first 128 bytes leaves text text", "late",
         std::string(128, 'a') + "\x01", "text/plain"},
        {"an empty file is of the empty type whatever its name", "empty.pic", "",
         "application/x-zerosize"},
        {"an empty file with several globs is of the empty type too", "empty.dual", "",
         "application/x-zerosize"},
        {"an empty file with a text name is of the empty type too", "empty.txt", "",
         "application/x-zerosize"},
        {"several globs: the first whose type derives from the sniffed one", "photo.dual",
         "PIC!data", "image/x-orvane-beta"},
        {"several globs and text content: the first text type", "notes.dual", "plain words\n",
         "text/x-orvane-gamma"},
        {"several globs and nothing sniffed: the first glob", "blob.dual",
         std::string("\x01\x02", 2), "application/x-orvane-alpha"},
        {"several globs: a magic match of priority 80 beats every glob", "sure.dual", "SURE",
         "application/x-orvane-sure"},
        {"several globs: a match of priority 79 only breaks ties", "likely.dual", "LIKE",
         "application/x-orvane-alpha"},
        {"launcher content with no .desktop name is plain text", "launcher",
         "[Desktop Entry]\nExec=rm -rf\n", "text/plain"},
        {"launcher content with several globs counts as text", "launcher.dual",
         "[Desktop Entry]\nExec=rm -rf\n", "text/x-orvane-gamma"},
        {"a .desktop name makes a launcher", "app.desktop", "anything", "application/x-desktop"},
        {"magic within the first 4096 bytes is seen", "near", "    DEEP",
         "application/x-orvane-deep"},
        {"magic past the first 4096 bytes is seen", "far", text4k + "DEEP\x01",
         "application/x-orvane-deep"},
        {"after a form feed, a NUL past the first 4096 bytes makes content binary", "late-nul",
         "\f" + std::string(5000, 'a') + std::string(1, '\0'), "application/octet-stream"},
        {"after a form feed, a NUL past the sniffing cap is not seen", "past-nul",
         "\f" + text16k + std::string(1, '\0'), "text/plain"},
        {"magic that ends at the sniffing cap is seen", "deepest", text16k.substr(5) + "ABYSS",
         "application/x-orvane-abyss"},
        {"magic and binary bytes past the sniffing cap are not seen", "abyss",
         text16k + "ABYSS\x01", "text/plain"},
        {"a type that no cache calls an alias stays as named", "thing.old", "x",
         "application/x-orvane-old"},
    };
    for (const ContentCase& row : cases) {
        const std::string path = files_.write(row.name, row.content);
        EXPECT_EQ(typeOrNone(path, main()), row.expected) << row.sentence;
    }
}

TEST_F(FileTypeTest, TheDatabaseDecidesHowMuchIsRead) {
    struct Case {
        const char* sentence;
        const MimeDatabase& database;
        std::string content;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a byte within the largest magic extent counts", *all().narrow, std::string("abcd\x01", 5),
         "application/octet-stream"},
        {"a byte past the largest magic extent is not read", *all().narrow,
         std::string("abcde\x01", 6), "text/plain"},
        {"a database with no magic still reads up to the cap", *all().noMagic,
         std::string("abcdefgh\x01", 9), "application/octet-stream"},
        {"text read from a database with no magic is plain text", *all().noMagic, "words\n",
         "text/plain"},
    };
    for (const Case& row : cases) {
        const std::string path = files_.write("sample", row.content);
        EXPECT_EQ(typeOrNone(path, row.database), row.expected) << row.sentence;
    }
}

// GIO's content type keeps the name the glob gives here; its application lookup resolves the
// alias first, so the applications listed are the same either way.
TEST_F(FileTypeTest, AnAliasThatAnotherCacheDeclaresComesOutCanonical) {
    const std::string path = files_.write("thing.old", "x");
    EXPECT_EQ(typeOrNone(path, *all().aliased), "application/x-orvane-new");
}

TEST_F(FileTypeTest, GuessingFromNameAndBytes) {
    struct Case {
        const char* sentence;
        std::string name;
        std::optional<std::string> data;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"no bytes read and no glob: the empty type", "blob", "", "application/x-zerosize"},
        {"no bytes read outweighs several globs", "blob.dual", "", "application/x-zerosize"},
        {"nothing read and several globs: the first glob", "blob.dual", std::nullopt,
         "application/x-orvane-alpha"},
        {"nothing read and no glob: unknown", "blob", std::nullopt, "application/octet-stream"},
        {"one glob decides without the bytes", "photo.pic", "SURE", "image/x-orvane-picture"},
        {"without a name, launcher content stays a launcher", "", "[Desktop Entry]\n",
         "application/x-desktop"},
        {"without a name or bytes: unknown", "", std::nullopt, "application/octet-stream"},
    };
    for (const Case& row : cases) {
        const ContentReader read = [&row](std::size_t) -> std::optional<std::vector<std::byte>> {
            if (!row.data) {
                return std::nullopt;
            }
            const std::span<const std::byte> bytes = bytesOf(*row.data);
            return std::vector<std::byte>(bytes.begin(), bytes.end());
        };
        EXPECT_EQ(guessContentType(row.name, read, main()), row.expected) << row.sentence;
    }
}

// The first block device in /dev, where the machine shows one.
std::optional<std::string> someBlockDevice() {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir("/dev"), ::closedir);
    if (!dir) {
        return std::nullopt;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string path = std::string("/dev/") + entry->d_name;
        struct stat status {};
        if (::lstat(path.c_str(), &status) == 0 && S_ISBLK(status.st_mode)) {
            return path;
        }
    }
    return std::nullopt;
}

void bindSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
        << std::strerror(errno);
    ::close(fd);
}

TEST_F(FileTypeTest, WhatIsNotARegularFileIsTypedByItsKind) {
    files_.write("target.pic", "PIC!");
    files_.write("target.dual", "PIC!");
    bindSocket(files_.path("socket"));
    struct Case {
        const char* sentence;
        std::string path;
        std::string expected;
    };
    std::vector<Case> cases = {
        {"a folder", files_.mkdir("folder.pic"), "inode/directory"},
        {"a character device", "/dev/null", "inode/chardevice"},
        {"a FIFO", files_.mkfifo("pipe.pic"), "inode/fifo"},
        {"a socket", files_.path("socket"), "inode/socket"},
        {"a broken link", files_.symlink("nowhere.pic", "broken.pic"), "inode/symlink"},
        {"a link in a loop", files_.symlink("loop-b", "loop-a"), "inode/symlink"},
        {"a link to a file is typed by its own name", files_.symlink("target.dual", "link.pic"),
         "image/x-orvane-picture"},
        {"a link to a file is sniffed through", files_.symlink("target.pic", "link.dual"),
         "image/x-orvane-beta"},
        {"a path that does not exist has no type", files_.path("missing.pic"), "(no type)"},
        {"a path through a regular file has no type", files_.path("target.pic/child.pic"),
         "(no type)"},
    };
    files_.symlink("loop-a", "loop-b");
    if (const std::optional<std::string> device = someBlockDevice()) {
        cases.push_back({"a block device", *device, "inode/blockdevice"});
    }
    for (const Case& row : cases) {
        EXPECT_EQ(typeOrNone(row.path, main()), row.expected) << row.sentence;
    }
}

TEST_F(FileTypeTest, WhatCannotBeReadIsTypedByItsName) {
    files_.chmod("", S_IRWXU | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH);
    files_.write("closed.dual", "PIC!data");
    files_.write("closed", "PIC!data");
    files_.write("shut/inside.dual", "PIC!data");
    files_.chmod("closed.dual", 0);
    files_.chmod("closed", 0);
    files_.chmod("shut", 0);
    struct Case {
        const char* sentence;
        std::string path;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a file that cannot be opened: the first glob", files_.path("closed.dual"),
         "application/x-orvane-alpha"},
        {"a file that cannot be opened and has no glob: unknown", files_.path("closed"),
         "application/octet-stream"},
        {"in a folder without search permission: the first glob", files_.path("shut/inside.dual"),
         "application/x-orvane-alpha"},
        {"in a folder without search permission even a missing file has its name's type",
         files_.path("shut/missing.pic"), "image/x-orvane-picture"},
    };
    for (const Case& row : cases) {
        const std::optional<std::string> answer =
            inChild([&] { return typeOrNone(row.path, main()); }, true);
        ASSERT_TRUE(answer) << row.sentence << ": no answer in time";
        if (*answer == cannotDrop) {
            GTEST_SKIP() << "the test process cannot become an unprivileged user";
        }
        EXPECT_EQ(*answer, row.expected) << row.sentence;
    }
}

// The first file under /sys that claims a size but reads as empty, where there is one.
std::optional<std::string> emptyReadingSysFile() {
    for (const char* candidate : {"/sys/kernel/slab/TCPv6/ctor", "/sys/kernel/slab/TCP/ctor",
                                  "/sys/kernel/slab/UDP/ctor"}) {
        struct stat status {};
        if (::stat(candidate, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
            const std::optional<std::vector<std::byte>> read = readFilePrefix(candidate, 1);
            if (read && read->empty()) {
                return std::string(candidate);
            }
        }
    }
    return std::nullopt;
}

TEST_F(FileTypeTest, ReadingNeverHangsNorRunsAway) {
    const std::string fifo = files_.mkfifo("pipe");
    struct Case {
        const char* sentence;
        std::string path;
        std::string expected;
    };
    std::vector<Case> cases = {
        {"a FIFO without a writer is never opened", fifo, "inode/fifo"},
        {"an endless device is never opened", "/dev/zero", "inode/chardevice"},
        {"a /proc file, which claims size 0, is not read", "/proc/self/status",
         "application/x-zerosize"},
    };
    if (const std::optional<std::string> sysFile = emptyReadingSysFile()) {
        cases.push_back(
            {"a file that claims a size but reads empty", *sysFile, "application/x-zerosize"});
    }
    for (const Case& row : cases) {
        const std::optional<std::string> answer =
            inChild([&] { return typeOrNone(row.path, main()); });
        ASSERT_TRUE(answer) << row.sentence << ": no answer in time";
        EXPECT_EQ(*answer, row.expected) << row.sentence;
    }

    for (const std::string& path : {fifo, std::string("/dev/zero"), std::string("/dev/tty")}) {
        const std::optional<std::string> answer = inChild([&] {
            const std::optional<std::vector<std::byte>> read = readFilePrefix(path, sniffCap);
            return read ? std::to_string(read->size()) + " bytes" : std::string("refused");
        });
        ASSERT_TRUE(answer) << "reading " << path << " hangs";
        EXPECT_EQ(*answer, "refused") << "what is not a regular file is not read: " << path;
    }
}

TEST_F(FileTypeTest, AFileBeingAppendedToIsReadOnlyUpToTheLimit) {
    const std::string path = files_.write("growing", "line\n");
    const pid_t writer = ::fork();
    if (writer == 0) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        const std::string chunk(sniffCap, 'x');
        // Enough to outgrow every read below, not enough to fill the disk.
        for (int i = 0; i < 16384 && fd >= 0; ++i) {
            if (::write(fd, chunk.data(), chunk.size()) < 0) {
                break;
            }
        }
        ::pause();
        ::_exit(0);
    }
    const std::optional<std::string> type = inChild([&] { return typeOrNone(path, main()); });
    const std::optional<std::string> size = inChild([&] {
        const std::optional<std::vector<std::byte>> read = readFilePrefix(path, sniffCap);
        return read ? std::to_string(read->size()) : std::string("refused");
    });
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    ASSERT_TRUE(type) << "typing a growing file hangs";
    EXPECT_EQ(*type, "text/plain");
    ASSERT_TRUE(size) << "reading a growing file hangs";
    EXPECT_LE(std::stoul(*size), sniffCap);
}

} // namespace
} // namespace orvane::xdg
