#include "tests/support/end_to_end.h"
#include "tests/support/listing.h"
#include "tests/support/process.h"
#include "tests/support/xdg_tree.h"

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// Queries while other programs change the registry under them: each must still answer, with
// one line of JSON and status 0, whatever state of the files it meets.
namespace orvane::testing {
namespace {

// Queries run at once, and how many each of them runs in turn.
constexpr std::size_t runnerCount = 8;
constexpr std::size_t queriesEach = 40;
// Rebuilds of the registry by its tools while queries run.
constexpr std::size_t rebuilds = 10;

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes `bytes` into the file in place, as `cp` or a shell `>` does: truncated first, then
// written, the same inode all along.
void overwriteInPlace(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    ::close(fd);
}

struct Failure {
    std::string file;
    RunResult result;
};

// Runs runnerCount queries at a time over `files` while `change` runs again and again in another
// thread, each runner queriesEach of them and as many more as it takes for `change` to have
// run `changes` times; yields the queries that did not answer with status 0 and one listing.
std::vector<Failure> queryWhile(const XdgTree& xdg, const std::vector<std::string>& files,
                                const std::function<void()>& change, std::size_t changes) {
    std::atomic<bool> done{false};
    std::atomic<std::size_t> changed{0};
    std::thread changer([&] {
        while (!done) {
            change();
            ++changed;
        }
    });
    std::mutex lock;
    std::vector<Failure> failures;
    std::vector<std::thread> runners;
    for (std::size_t r = 0; r < runnerCount; ++r) {
        runners.emplace_back([&, r] {
            for (std::size_t q = 0; q < queriesEach || changed < changes; ++q) {
                const std::string& file = files[(r + q) % files.size()];
                RunResult result = run(ORVANE_BINARY, {file}, xdg.environment());
                if (result.exitStatus != 0 || !isListing(result.out) || !result.err.empty()) {
                    const std::lock_guard<std::mutex> guard(lock);
                    failures.push_back({file, std::move(result)});
                }
            }
        });
    }
    for (std::thread& runner : runners) {
        runner.join();
    }
    done = true;
    changer.join();
    return failures;
}

std::string describe(const std::vector<Failure>& failures) {
    std::ostringstream out;
    for (const Failure& failure : failures) {
        out << failure.file << ": " << failure.result << '\n';
    }
    return out.str();
}

class EndToEndChangingRegistry : public EndToEndTest {
  protected:
    void buildTree() override {
        xdg.addApplication(xdg.systemData, "editor.desktop", "Editor", "text/plain;");
        xdg.addApplication(xdg.systemData, "viewer.desktop", "Viewer", "application/pdf;");
        xdg.indexApplications();
        // Typed by name, by content, and by content where the name says two things.
        files = {xdg.tree.write("notes.txt", "some notes\n"),
                 xdg.tree.write("document", "%PDF-1.4\n"), xdg.tree.write("plain", "words\n")};
    }

    std::vector<std::string> files;
};

// A mapped cache that another program truncates would kill the query on its next read: the
// cache is cut to a tenth and written back, in place, while the queries read it.
TEST_F(EndToEndChangingRegistry, ACacheRewrittenInPlaceWhileQueriesReadItKillsNone) {
    const std::string cache = xdg.systemData + "/mime/mime.cache";
    // The system's database, where there is one, has more pages to lose than the fixture's.
    if (std::filesystem::exists("/usr/share/mime/mime.cache")) {
        std::filesystem::copy_file("/usr/share/mime/mime.cache", cache,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    const std::string whole = contentsOf(cache);
    const std::string cut = whole.substr(0, whole.size() / 10);

    const std::vector<Failure> failures = queryWhile(
        xdg, files,
        [&] {
            overwriteInPlace(cache, cut);
            overwriteInPlace(cache, whole);
        },
        0);

    EXPECT_TRUE(failures.empty()) << failures.size() << " queries failed:\n" << describe(failures);
}

// The tools that install packages replace the caches and the lists by renaming new files over
// them, and change desktop files, while the queries run.
TEST_F(EndToEndChangingRegistry, TheRegistryRebuiltByItsToolsWhileQueriesRunAnswersEach) {
    std::size_t round = 0;
    const std::vector<Failure> failures = queryWhile(
        xdg, files,
        [&] {
            ++round;
            const bool odd = round % 2 == 1;
            xdg.addApplication(xdg.systemData, "editor.desktop", odd ? "Editor" : "Writer",
                               odd ? "text/plain;" : "text/plain;application/pdf;");
            if (odd) {
                xdg.addApplication(xdg.systemData, "extra.desktop", "Extra", "text/plain;");
            } else {
                std::filesystem::remove(xdg.systemData + "/applications/extra.desktop");
            }
            updateDesktopDatabase(xdg.systemData + "/applications");
            xdg.compileMime(odd ? commonMimePackage() : mimePackage(R"(<mime-type type="text/plain">
    <glob pattern="*.txt"/><glob pattern="plain"/></mime-type>
)"));
        },
        rebuilds);

    EXPECT_TRUE(failures.empty()) << failures.size() << " queries failed:\n" << describe(failures);
}

} // namespace
} // namespace orvane::testing
