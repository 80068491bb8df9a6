#include "platform/xdg/registry_limits.h"
#include "tests/support/end_to_end.h"
#include "tests/support/fixture_tools.h"
#include "tests/support/listing.h"
#include "tests/support/process.h"
#include "tests/support/xdg_tree.h"

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Running out of memory is one answer, status 4 and its sentence, wherever it happens: never a
// listing made from what could be read with the memory that was left.
namespace orvane::testing {
namespace {

using xdg::maxListingBytes;

constexpr const char* outOfMemory = "out of memory: the listing could not be made\n";

// A registry shaped like a desktop's: system applications behind a mimeinfo.cache large enough
// to be mapped, a user folder without one (an edited copy, a hidden one, one of the user's
// own), defaults and removals in the user's and the system's lists, and a desktop-specific list.
class EndToEndMemory : public EndToEndTest {
  protected:
    void buildTree() override {
        if (!memoryLimitsApply()) {
            GTEST_SKIP() << "the sanitizers reserve more address space than any limit here";
        }
        for (std::size_t i = 0; i < 300; ++i) {
            std::string types = i % 3 == 0 ? "application/pdf;" : i % 3 == 1 ? "text/plain;" : "";
            for (std::size_t t = 0; t < 12; ++t) {
                types += numbered("application/x-filler-%03zu;", (i * 7 + t) % 400);
            }
            xdg.addApplication(xdg.systemData, numbered("org.example.App%03zu.desktop", i),
                               numbered("App %03zu", i), types,
                               numbered("Name[de]=Anwendung %03zu\nComment=One of many\n", i));
        }
        xdg.indexApplications();
        // The user's copy is large, as a file of many translations is: reading it needs more
        // memory at once than anything else the query does.
        std::string comments;
        for (std::size_t line = 0; line < 6; ++line) {
            comments += "# " + std::string(60000, 'x') + "\n";
        }
        xdg.addApplication(xdg.dataHome, "org.example.App003.desktop", "Mine", "application/pdf;",
                           comments);
        xdg.writeDesktopFile(xdg.dataHome, "org.example.App006.desktop",
                             desktopEntry("Name=Gone\nExec=app\nHidden=true\n"));
        xdg.addApplication(xdg.dataHome, "mine.desktop", "My Own", "application/pdf;text/plain;");
        xdg.writeList(xdg.configHome, "mimeapps.list",
                      "[Default Applications]\napplication/pdf=org.example.App150.desktop\n"
                      "[Removed Associations]\napplication/pdf=org.example.App009.desktop;\n");
        xdg.writeList(xdg.configHome, "gnome-mimeapps.list",
                      "[Default Applications]\ntext/plain=org.example.App100.desktop\n");
        xdg.writeList(xdg.configDir, "mimeapps.list",
                      "[Added Associations]\napplication/pdf=org.example.App001.desktop;\n");
        environment["XDG_CURRENT_DESKTOP"] = "GNOME";
        environment["LANG"] = "de_DE.UTF-8";
    }
};

// From the least address space the process starts in (below it the C library's start-up fails
// before main, and the kernel or the loader ends the process) to the 64 MiB a query may need,
// every run gives the listing of the run without a limit or says it ran out of memory.
TEST_F(EndToEndMemory, EveryAddressSpaceLimitGivesTheListingOrSaysItRanOutOfMemory) {
    const std::vector<std::string> files{
        xdg.tree.write("pdf-no-extension", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"),
        xdg.tree.write("notes.txt", "some notes\n"),
    };
    std::vector<std::size_t> limits;
    for (std::size_t limit = 512U << 10; limit < (6U << 20); limit += 16U << 10) {
        limits.push_back(limit);
    }
    for (std::size_t limit = 6U << 20; limit <= queryMemoryLimit; limit += 1U << 20) {
        limits.push_back(limit);
    }
    for (const std::string& file : files) {
        const RunResult unlimited = run(ORVANE_BINARY, {file}, environment);
        ASSERT_EQ(unlimited.exitStatus, 0) << unlimited;
        ASSERT_TRUE(isListing(unlimited.out)) << unlimited.out;
        ASSERT_GT(unlimited.out.size(), 1000U) << "the query lists many applications";
        bool started = false;
        std::size_t listed = 0;
        for (const std::size_t limit : limits) {
            const RunResult limited = run(ORVANE_BINARY, {file}, environment,
                                          {.addressSpaceLimit = limit, .timeout = generousTimeout});
            const bool answered = limited.exitStatus == 0 || limited.exitStatus == 4;
            started = started || answered;
            if (!started) {
                continue;
            }
            SCOPED_TRACE(file + " under " + std::to_string(limit) + " bytes");
            ASSERT_TRUE(answered) << limited;
            if (limited.exitStatus == 0) {
                ++listed;
                ASSERT_EQ(limited.out, unlimited.out);
                ASSERT_EQ(limited.err, "");
            } else {
                ASSERT_EQ(limited.out, "");
                ASSERT_EQ(limited.err, outOfMemory);
            }
        }
        EXPECT_TRUE(started) << "the tool never started";
        EXPECT_GT(listed, 0U) << "64 MiB was not enough for the query";
    }
}

// Registries at the caps of what a query holds, each with a user's MIME database of 8 MiB
// (at its cap, and all of it mapped): every one gives a listing within 64 MiB of address
// space, cut where the caps cut it.
TEST(EndToEndMemoryAtTheCaps, EachRegistryGivesItsListingWithin64MiB) {
    if (!fixtureToolsInstalled()) {
        GTEST_SKIP() << "needs update-mime-database and update-desktop-database";
    }
    if (!memoryLimitsApply()) {
        GTEST_SKIP() << "the sanitizers reserve more address space than any limit here";
    }
    const struct {
        const char* says;
        std::size_t applications;
        std::string name;
    } rows[] = {
        {"4,000 applications named in 60 kB each", 4000, std::string(60000, 'N')},
        {"4,000 named in 60 kB that JSON writes at six bytes each", 4000,
         std::string(60000, '\x01')},
        {"24,000 applications named in 1 kB each", 24000, std::string(1000, 'K')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.says);
        XdgTree xdg;
        xdg.compileMime();
        const std::string userMime = xdg.tree.mkdir("home/.local/share/mime");
        std::filesystem::copy_file(xdg.systemData + "/mime/mime.cache", userMime + "/mime.cache");
        std::filesystem::resize_file(userMime + "/mime.cache", 8U << 20);
        for (std::size_t i = 0; i < row.applications; ++i) {
            xdg.writeDesktopFile(xdg.systemData, numbered("app%05zu.desktop", i),
                                 desktopEntry("Name=" + row.name + numbered("%05zu", i) +
                                              "\nName[de]=" + row.name +
                                              "\nExec=app %f\nMimeType=text/plain;\n"));
        }
        xdg.indexApplications();
        Environment environment = xdg.environment();
        environment["LANG"] = "de_DE.UTF-8";

        const RunResult result = run(ORVANE_BINARY, {xdg.tree.write("notes.txt", "some notes\n")},
                                     environment, boundedQuery());

        EXPECT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_TRUE(isListing(result.out));
        EXPECT_LE(result.out.size(), maxListingBytes + 1);
        std::size_t listed = 0;
        for (std::size_t at = result.out.find("isDefault"); at != std::string::npos;
             at = result.out.find("isDefault", at + 1)) {
            ++listed;
        }
        EXPECT_GT(listed, 10U);
        EXPECT_LT(listed, row.applications) << "the listing is cut where a cap cuts it";
    }
}

} // namespace
} // namespace orvane::testing
