#include "platform/xdg/lexical_path.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvane::xdg {
namespace {

struct JoinCase {
    const char* says;
    const char* directory;
    const char* joined;
};

TEST(JoinPath, JoinsAsGlibBuildsFileNames) {
    const std::vector<JoinCase> cases = {
        {"A plain folder gains one slash.", "/usr/share", "/usr/share/applications"},
        {"Trailing slashes become one.", "/usr/share//", "/usr/share/applications"},
        {"Slashes inside stay as written.", "/usr//share", "/usr//share/applications"},
        {"Dot segments stay as written.", "/usr/./share", "/usr/./share/applications"},
        {"Leading slashes stay as written.", "//srv", "//srv/applications"},
        {"The root is one slash.", "/", "/applications"},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.says);
        EXPECT_EQ(joinPath(c.directory, "applications"), c.joined);
    }
}

// Every path of up to five segments made of names, ".", ".." and empty ones, with and
// without a leading and a trailing separator: each is resolved as the standard library
// resolves it (the file URL's path was resolved by it before).
TEST(LexicalPath, ResolvesEveryShortPathAsTheStandardLibraryDoes) {
    const std::vector<std::string> segments = {"a", "bc", ".", "..", "", "..."};
    std::vector<std::string> paths = {""};
    std::vector<std::string> level = {""};
    for (int depth = 0; depth < 5; ++depth) {
        std::vector<std::string> next;
        for (const std::string& path : level) {
            for (const std::string& segment : segments) {
                std::string longer = path;
                if (!longer.empty()) {
                    longer += '/';
                }
                longer += segment;
                next.push_back(std::move(longer));
            }
        }
        paths.insert(paths.end(), next.begin(), next.end());
        level = std::move(next);
    }
    for (const std::string& path : paths) {
        for (const std::string& whole : {path, "/" + path, path + "/", "/" + path + "/"}) {
            // The one difference: where a path is nothing but two or more separators, the
            // standard library keeps two of them. A file URL's path never is.
            if (whole.size() > 1 && whole.find_first_not_of('/') == std::string::npos) {
                EXPECT_EQ(lexicallyNormal(whole), "/");
                continue;
            }
            ASSERT_EQ(lexicallyNormal(whole),
                      std::filesystem::path(whole).lexically_normal().string())
                << whole;
        }
    }
}

} // namespace
} // namespace orvane::xdg
