#include "platform/xdg/registry_limits.h"
#include "tests/support/end_to_end.h"
#include "tests/support/fixture_tools.h"
#include "tests/support/listing.h"
#include "tests/support/process.h"
#include "tests/support/xdg_tree.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Registries, environments and lists made to exhaust the reader of desktop files and lists.
// Each is large enough that work growing with the square of its size would take minutes;
// linear work takes well under a second, so the generous time-out tells the two apart
// without timing anything. Each query must give the listing, with status 0, within 64 MiB.
namespace orvane::testing {
namespace {

// Writes `count` files into the existing folder `dir`, straight through the system calls:
// the trees here hold tens of thousands of files.
void writeMany(const std::string& dir, std::size_t count,
               const std::function<std::string(std::size_t)>& name,
               const std::function<std::string(std::size_t)>& contents) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::string path = dir + "/" + name(i);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << path;
        const std::string text = contents(i);
        ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ::close(fd);
    }
}

// Each query runs as asked plainly and with its account (ORVANE_EXPLAIN=1), which must hold
// the same bounds.
class EndToEndHostileRegistry : public EndToEndTest, public ::testing::WithParamInterface<bool> {
  protected:
    void buildTree() override {
        editor = xdg.addApplication(xdg.systemData, "editor.desktop", "Editor", "text/plain;");
        other = xdg.addApplication(xdg.systemData, "other.desktop", "Other", "text/plain;");
        xdg.indexApplications();
        notes = xdg.tree.write("notes.txt", "some notes\n");
    }

    // Runs the tool on the notes within the time-out and, where it means something, the
    // memory limit.
    [[nodiscard]] RunResult query() {
        if (GetParam()) {
            environment["ORVANE_EXPLAIN"] = "1";
        }
        return orvane({notes}, boundedQuery());
    }

    std::string editor;
    std::string other;
    std::string notes;
};

// 1.4 million lines of three bytes each, under the user's default: each kept as an entry of
// its own would take some 200 MB.
TEST_P(EndToEndHostileRegistry, AFourMebibyteListOfEmptyLinesFitsInMemory) {
    std::string list = "[Default Applications]\ntext/plain=other.desktop\n[Added Associations]\n";
    while (list.size() < (4U << 20) - 3) {
        list += "a=\n";
    }
    xdg.writeList(xdg.configHome, "mimeapps.list", list);

    const RunResult result = query();

    EXPECT_EQ(result.exitStatus, 0) << result;
    EXPECT_EQ(result.out, listing({{other, "Other"}, {editor, "Editor"}}));
}

// One data directory named 4,000 times (through a short link, so that the variable stays
// under the system's limit on one environment string), with the system's MIME database where
// there is one and twenty applications: each directory counts once, where it first comes.
TEST_P(EndToEndHostileRegistry, ADataDirectoryNamedFourThousandTimesIsReadOnce) {
    if (std::filesystem::exists("/usr/share/mime/mime.cache")) {
        std::filesystem::copy_file("/usr/share/mime/mime.cache",
                                   xdg.systemData + "/mime/mime.cache",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    const std::string shortName = xdg.tree.symlink(xdg.systemData, "d");
    const std::string applications = shortName + "/applications/";
    std::vector<Listed> expected{{applications + "editor.desktop", "Editor"},
                                 {applications + "other.desktop", "Other"}};
    for (std::size_t i = 0; i < 20; ++i) {
        const std::string id = numbered("tool%02zu.desktop", i);
        xdg.addApplication(xdg.systemData, id, "Tool", "text/plain;");
        expected.push_back({applications + id, "Tool"});
    }
    xdg.indexApplications();
    std::string dirs = shortName;
    for (std::size_t i = 1; i < 4000; ++i) {
        dirs += ":" + shortName;
    }
    environment["XDG_DATA_DIRS"] = dirs;

    const RunResult result = query();

    EXPECT_EQ(result.exitStatus, 0) << result;
    EXPECT_EQ(result.out, listing(expected));
}

// 10,000 locales, none of which the application has a name in, each with a country, a
// codeset and a modifier (eight variants), against 60,000 translations of its name: every
// variant of every locale looked up in every key would take five billion comparisons.
TEST_P(EndToEndHostileRegistry, ManyLocalesAgainstManyTranslationsPickThePlainName) {
    std::string names;
    for (std::size_t i = 0; i < 60000; ++i) {
        names += numbered("Name[x%05zu]=Ü\n", i);
    }
    const std::string translated = xdg.addApplication(xdg.systemData, "translated.desktop",
                                                      "Translated", "text/plain;", names);
    xdg.indexApplications();
    std::string languages;
    for (std::size_t i = 0; i < 10000; ++i) {
        languages += numbered(i == 0 ? "l%04zu_C.U@m" : ":l%04zu_C.U@m", i);
    }
    environment["LANGUAGE"] = languages;
    environment["LANG"] = "de_DE.UTF-8";

    const RunResult result = query();

    EXPECT_EQ(result.exitStatus, 0) << result;
    EXPECT_EQ(result.out,
              listing({{editor, "Editor"}, {other, "Other"}, {translated, "Translated"}}));
}

// Sixty configuration folders, each adding 3,000 applications that are not installed: looking
// each up in a list of those seen would take 16 billion comparisons. The system's folder holds
// 300 other applications, as many as a real one, so that its names do not rule the IDs out:
// looking each up in the file system, in every folder, would take seconds.
TEST_P(EndToEndHostileRegistry, SixtyListsOfThreeThousandIdsEachAreReadInLinearTime) {
    writeMany(
        xdg.systemData + "/applications", 300,
        [](std::size_t i) { return numbered("viewer%03zu.desktop", i); },
        [](std::size_t) { return desktopEntry("Exec=app\nMimeType=image/png;\n"); });
    xdg.indexApplications();
    std::string configDirs;
    for (std::size_t dir = 0; dir < 60; ++dir) {
        std::string list = "[Added Associations]\ntext/plain=";
        for (std::size_t id = 0; id < 3000; ++id) {
            list += numbered("c%02zu", dir) + numbered("-a%04zu.desktop;", id);
        }
        const std::string config = xdg.tree.mkdir(numbered("config%02zu", dir));
        xdg.writeList(config, "mimeapps.list", list + "\n");
        configDirs += (configDirs.empty() ? "" : ":") + config;
    }
    environment["XDG_CONFIG_DIRS"] = configDirs;

    const RunResult result = query();

    EXPECT_EQ(result.exitStatus, 0) << result;
    EXPECT_EQ(result.out, listing({{editor, "Editor"}, {other, "Other"}}));
}

// 20,000 applications for the type in a folder with no mimeinfo.cache: each is listed once, in
// the order of their IDs, the first the default.
TEST_P(EndToEndHostileRegistry, TwentyThousandApplicationsWithoutACacheAreListedInLinearTime) {
    constexpr std::size_t applicationCount = 20000;
    const std::string folder = xdg.tree.mkdir(xdg.vendorData + "/applications");
    writeMany(
        folder, applicationCount, [](std::size_t i) { return numbered("app%05zu.desktop", i); },
        [](std::size_t i) {
            return desktopEntry(numbered("Name=App %05zu\n", i) +
                                "Exec=app %f\nMimeType=text/plain;\n");
        });
    std::vector<Listed> expected{{editor, "Editor"}, {other, "Other"}};
    for (std::size_t i = 0; i < applicationCount; ++i) {
        expected.push_back({folder + numbered("/app%05zu.desktop", i), numbered("App %05zu", i)});
    }

    const RunResult result = query();

    EXPECT_EQ(result.exitStatus, 0) << result.exitStatus.value_or(-1) << result.err;
    EXPECT_TRUE(result.out == listing(expected)) << "the listing differs";
}

// 50,000 applications for the type whose program is missing, with no mimeinfo.cache: none is
// listed, and ruling each out costs the same every time.
TEST_P(EndToEndHostileRegistry, FiftyThousandApplicationsThatCannotRunAreRuledOutInLinearTime) {
    constexpr std::size_t applicationCount = 50000;
    const std::string folder = xdg.tree.mkdir(xdg.vendorData + "/applications");
    writeMany(
        folder, applicationCount, [](std::size_t i) { return numbered("gone%05zu.desktop", i); },
        [](std::size_t) {
            return desktopEntry("Name=Gone\nExec=missing-program %f\nMimeType=text/plain;\n");
        });

    const RunResult result = query();

    EXPECT_EQ(result.exitStatus, 0) << result;
    EXPECT_EQ(result.out, listing({{editor, "Editor"}, {other, "Other"}}));
}

// The same desktop name 17,000 times, with a 1 MiB list for it: the list is read once, where
// the name first comes.
TEST_P(EndToEndHostileRegistry, ADesktopNamedSeventeenThousandTimesIsReadOnce) {
    std::string list = "[Default Applications]\ntext/plain=other.desktop\n";
    for (std::size_t i = 0; list.size() < (1U << 20); ++i) {
        list += numbered("application/x-filler-%05zu=filler.desktop\n", i);
    }
    xdg.writeList(xdg.configHome, "gnome-mimeapps.list", list);
    std::string desktops = "GNOME";
    for (std::size_t i = 1; i < 17000; ++i) {
        desktops += ":GNOME";
    }
    environment["XDG_CURRENT_DESKTOP"] = desktops;

    const RunResult result = query();

    EXPECT_EQ(result.exitStatus, 0) << result;
    EXPECT_EQ(result.out, listing({{other, "Other"}, {editor, "Editor"}}));
}

// The user's applications folder is a link to the root of the file system: the walk over it
// stops at its bounds of depth, files and bytes, and the system's applications still come.
TEST_P(EndToEndHostileRegistry, AnApplicationsFolderLinkedToTheRootIsWalkedWithinBounds) {
    xdg.tree.symlink("/", xdg.dataHome + "/applications");

    const RunResult result = query();

    EXPECT_EQ(result.exitStatus, 0) << result;
    EXPECT_TRUE(isListing(result.out)) << result;
    std::string escaped;
    for (const char c : editor) {
        escaped += c == '/' ? std::string("\\/") : std::string(1, c);
    }
    EXPECT_NE(result.out.find(escaped), std::string::npos) << result;
}

// 20,000 empty folders in the user's applications folder, which has no cache: the walks open
// a bounded number of them (each a read of the disk on a cold file system) and give up on the
// rest, and the system's applications still come.
TEST_P(EndToEndHostileRegistry, TwentyThousandEmptyFoldersAreNotAllOpened) {
    const std::string folder = xdg.tree.mkdir(xdg.dataHome + "/applications");
    for (std::size_t i = 0; i < 20000; ++i) {
        ASSERT_EQ(::mkdir((folder + numbered("/f%05zu", i)).c_str(), 0755), 0);
    }

    const RunResult result = query();

    EXPECT_EQ(result.exitStatus, 0) << result;
    EXPECT_EQ(result.out, listing({{editor, "Editor"}, {other, "Other"}}));
}

// A list of 2,000 long IDs that are nowhere, where 200 data folders of long names have no cache:
// each ID is looked for in each folder, and each folder answers from the listing its reading
// made, so that the query neither holds a path for each look-up nor makes 400,000 of them.
TEST_P(EndToEndHostileRegistry, LongIdsThatAreNowhereInManyFoldersCostNoLookUpEach) {
    std::string dataDirs = environment["XDG_DATA_DIRS"];
    const std::string longName(150, 'd');
    for (std::size_t dir = 0; dir < 200; ++dir) {
        const std::string data = xdg.tree.mkdir(numbered("data%03zu/", dir) + longName);
        xdg.tree.mkdir(data + "/applications");
        dataDirs.insert(0, data + ":");
    }
    environment["XDG_DATA_DIRS"] = dataDirs;
    std::string ids;
    for (std::size_t id = 0; id < 2000; ++id) {
        ids += "org.example." + std::string(150, 'x') + numbered("%05zu.desktop;", id);
    }
    xdg.writeList(xdg.configHome, "mimeapps.list",
                  "[Added Associations]\ntext/plain=" + ids + "\n");

    const RunResult result = query();

    EXPECT_EQ(result.exitStatus, 0) << result;
    EXPECT_EQ(result.out, listing({{editor, "Editor"}, {other, "Other"}}));
}

// The paths of a listing, in order.
std::vector<std::string> listedPaths(const std::string& out) {
    std::vector<std::string> paths;
    constexpr std::string_view key = "{\"path\":\"";
    for (std::size_t at = out.find(key); at != std::string::npos; at = out.find(key, at)) {
        at += key.size();
        std::string path;
        for (; at < out.size() && out[at] != '"'; ++at) {
            if (out[at] != '\\') {
                path += out[at];
            }
        }
        paths.push_back(std::move(path));
    }
    return paths;
}

// One folder of 100,010 desktop files for the type, all of them able to run, and no cache: more
// than all the walks of a query look at, and more than they read. The walk stops at its caps,
// inside the folder too; what it read is listed in the order of the IDs, after the system's own
// applications, and the memory stays within the limit.
TEST_P(EndToEndHostileRegistry, AFolderOverTheFileCapGivesNoMoreThanTheCap) {
    const std::string folder = xdg.tree.mkdir(xdg.vendorData + "/applications");
    writeMany(
        folder, xdg::maxWalkEntries + 10,
        [](std::size_t i) { return numbered("many%06zu.desktop", i); },
        [](std::size_t) { return desktopEntry("Exec=app\nMimeType=text/plain;\n"); });

    const RunResult result = query();

    ASSERT_EQ(result.exitStatus, 0) << result.exitStatus.value_or(-1) << result.err;
    const std::vector<std::string> paths = listedPaths(result.out);
    ASSERT_EQ(paths.size(), xdg::maxWalkedDesktopFiles + 2);
    EXPECT_EQ(paths[0], editor);
    EXPECT_EQ(paths[1], other);
    EXPECT_TRUE(std::is_sorted(paths.begin() + 2, paths.end()));
}

// Nine configuration folders, each adding 3,000 installed applications that can run: more than
// one query reads. The listing stops at that many, in the lists' order, within the limit.
TEST_P(EndToEndHostileRegistry, ListsNamingMoreApplicationsThanAQueryReadsGiveNoMoreThanTheCap) {
    constexpr std::size_t listCount = 9;
    constexpr std::size_t applicationsPerList = 3000;
    static_assert(listCount * applicationsPerList > xdg::maxDesktopFilesPerQuery);
    const std::string folder = xdg.tree.mkdir(xdg.vendorData + "/applications");
    writeMany(
        folder, listCount * applicationsPerList,
        [](std::size_t i) { return numbered("many%06zu.desktop", i); },
        [](std::size_t) { return desktopEntry("Exec=app\n"); });
    updateDesktopDatabase(folder);
    std::string configDirs;
    for (std::size_t dir = 0; dir < listCount; ++dir) {
        std::string list = "[Added Associations]\ntext/plain=";
        for (std::size_t id = dir * applicationsPerList; id < (dir + 1) * applicationsPerList;
             ++id) {
            list += numbered("many%06zu.desktop;", id);
        }
        const std::string config = xdg.tree.mkdir(numbered("config%zu", dir));
        xdg.writeList(config, "mimeapps.list", list + "\n");
        configDirs += (configDirs.empty() ? "" : ":") + config;
    }
    environment["XDG_CONFIG_DIRS"] = configDirs;

    const RunResult result = query();

    ASSERT_EQ(result.exitStatus, 0) << result.exitStatus.value_or(-1) << result.err;
    const std::vector<std::string> paths = listedPaths(result.out);
    EXPECT_LE(paths.size(), xdg::maxDesktopFilesPerQuery);
    EXPECT_GT(paths.size(), xdg::maxDesktopFilesPerQuery - 100) << "the cap's worth";
    EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end())) << "in the lists' order";
}

// 10,000 applications to list where the process may have only 5 MiB of address space, a tenth
// of what the listing needs but more than the tool needs to start: the query says it ran out
// of memory and ends with its own status, writing nothing on standard output.
TEST_P(EndToEndHostileRegistry, AQueryOutOfMemorySaysSoWithItsOwnStatus) {
    if (!memoryLimitsApply()) {
        GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
    }
    const std::string folder = xdg.tree.mkdir(xdg.vendorData + "/applications");
    writeMany(
        folder, 10000, [](std::size_t i) { return numbered("app%05zu.desktop", i); },
        [](std::size_t i) {
            return desktopEntry(numbered("Name=App %05zu\n", i) +
                                "Exec=app %f\nMimeType=text/plain;\n");
        });

    const RunResult result = run(ORVANE_BINARY, {notes}, environment,
                                 {.addressSpaceLimit = 5U << 20, .timeout = generousTimeout});

    EXPECT_EQ(result.exitStatus, 4) << result;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "out of memory: the listing could not be made\n");
}

// 600 applications whose TryExec program is missing and whose Exec programs are all
// different, the first 200 of 60,000 bytes and the rest of 100, before ten that can run. The
// account checks the Exec programs too: remembering what it found would take all the store
// may hold, and the ten would not be read. What the account checks for itself is not held,
// and the listing is the same bytes with the account as without.
TEST(EndToEndHostileRegistryAccount, ChecksMadeForTheAccountLeaveTheListingAsItIs) {
    XdgTree xdg;
    if (!fixtureToolsInstalled()) {
        return;
    }
    xdg.compileMime();
    const std::string notes = xdg.tree.write("notes.txt", "some notes\n");
    const std::string folder = xdg.tree.mkdir(xdg.vendorData + "/applications");
    constexpr std::size_t failingCount = 600;
    constexpr std::size_t longCount = 200;
    constexpr std::size_t longProgram = 60000;
    constexpr std::size_t shortProgram = 100;
    static_assert(longCount * longProgram > xdg::maxHeldDesktopBytes);
    writeMany(
        folder, failingCount, [](std::size_t i) { return numbered("a%03zu.desktop", i); },
        [](std::size_t i) {
            return desktopEntry(
                "Name=Gone\nTryExec=missing-program\nExec=" + numbered("p%03zu", i) +
                std::string(i < longCount ? longProgram : shortProgram, 'x') +
                " %f\nMimeType=text/plain;\n");
        });
    std::vector<Listed> expected;
    writeMany(
        folder, 10, [](std::size_t i) { return numbered("z%02zu.desktop", i); },
        [](std::size_t i) {
            return desktopEntry(numbered("Name=App %02zu\n", i) +
                                "Exec=app %f\nMimeType=text/plain;\n");
        });
    // Through the folder's cache, so that each file is read only when it is judged.
    std::string cache = "[MIME Cache]\ntext/plain=";
    for (std::size_t i = 0; i < failingCount; ++i) {
        cache += numbered("a%03zu.desktop;", i);
    }
    for (std::size_t i = 0; i < 10; ++i) {
        cache += numbered("z%02zu.desktop;", i);
        expected.push_back({folder + numbered("/z%02zu.desktop", i), numbered("App %02zu", i)});
    }
    xdg.tree.write(folder + "/mimeinfo.cache", cache + "\n");
    Environment environment = xdg.environment();

    const RunResult plain = run(ORVANE_BINARY, {notes}, environment, boundedQuery());
    environment["ORVANE_EXPLAIN"] = "1";
    const RunResult explained = run(ORVANE_BINARY, {notes}, environment, boundedQuery());

    EXPECT_EQ(plain.exitStatus, 0) << plain;
    EXPECT_EQ(plain.out, listing(expected));
    EXPECT_EQ(explained.exitStatus, 0) << explained.exitStatus.value_or(-1);
    EXPECT_EQ(explained.out, plain.out);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutTheAccount, EndToEndHostileRegistry, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& explained) {
                             return std::string(explained.param ? "Explained" : "Plain");
                         });

} // namespace
} // namespace orvane::testing
