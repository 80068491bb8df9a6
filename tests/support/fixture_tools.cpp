#include "tests/support/fixture_tools.h"

#include "tests/support/fuzz_seeds.h"
#include "tests/support/process.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace orvane::testing {
namespace {

struct Tool {
    const char* name;
    const char* package;
};
constexpr Tool mimeTool{"update-mime-database", "shared-mime-info"};
constexpr Tool desktopTool{"update-desktop-database", "desktop-file-utils"};

void skipWithout(const Tool& tool) {
    GTEST_SKIP() << tool.name << " is not installed (Debian package " << tool.package << ")";
}

void runTool(const Tool& tool, const std::string& argument) {
    const std::optional<std::string> program = findSystemProgram(tool.name);
    if (!program) {
        throw std::runtime_error(std::string(tool.name) + " is not installed");
    }
    const RunResult result = run(*program, {argument}, {{"PATH", "/usr/bin:/bin"}});
    if (result.exitStatus != 0) {
        std::ostringstream message;
        message << tool.name << " " << argument << " failed:\n" << result;
        throw std::runtime_error(message.str());
    }
}

} // namespace

bool fixtureToolsInstalled() {
    for (const Tool& tool : {mimeTool, desktopTool}) {
        if (!findSystemProgram(tool.name)) {
            skipWithout(tool);
            return false;
        }
    }
    return true;
}

void compileMimeDatabase(const std::string& dataDir, std::string_view packageXml) {
    const std::filesystem::path packages = std::filesystem::path(dataDir) / "mime" / "packages";
    std::filesystem::create_directories(packages);
    std::ofstream(packages / "orvane-test.xml", std::ios::binary) << packageXml;
    runTool(mimeTool, dataDir + "/mime");
    keepFileAsFuzzSeed(dataDir + "/mime/mime.cache");
}

void updateDesktopDatabase(const std::string& applicationsDir) {
    runTool(desktopTool, applicationsDir);
    // The rename that puts the cache in place stamps the cache and then the folder, each with
    // the kernel's coarse clock, which can tick between the two under load (another CPU's
    // fine-grained stamp moves it on): the folder then looks newer than its cache, which the
    // tool rightly takes as stale. Setting the cache's mode again stamps its change time now,
    // after the folder's, so that a test's fresh cache is fresh whatever the load.
    const std::string cache = applicationsDir + "/mimeinfo.cache";
    std::filesystem::permissions(cache, std::filesystem::status(cache).permissions());
    keepFileAsFuzzSeed(cache);
}

std::string mimePackage(std::string_view mimeTypeElements) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n" +
           std::string(mimeTypeElements) + "</mime-info>\n";
}

std::string desktopEntry(std::string_view lines) {
    return "[Desktop Entry]\nType=Application\n" + std::string(lines);
}

std::string numbered(const char* format, std::size_t i) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), format, i);
    return text.data();
}

std::string testName(std::string_view sentence) {
    std::string name;
    bool upper = true;
    for (const char c : sentence) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return name;
}

} // namespace orvane::testing
