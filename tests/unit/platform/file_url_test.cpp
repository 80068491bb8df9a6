#include "platform/file_url.h"

#include <gtest/gtest.h>
#include <ostream>

namespace orvane::platform {
namespace {

struct UrlCase {
    const char* name;
    const char* input;
    const char* path;
    const char* lastComponent;
    const char* withoutExtension;
};

// A row's own name, where gtest would print its bytes.
void PrintTo(const UrlCase& row, std::ostream* out) {
    *out << row.name;
}

class FileUrlOperations : public testing::TestWithParam<UrlCase> {};

TEST_P(FileUrlOperations, NormaliseAndSplit) {
    const FileUrl url = FileUrl::fromPath(GetParam().input, "/work/dir");
    EXPECT_EQ(url.path(), GetParam().path);
    EXPECT_EQ(url.lastPathComponent(), GetParam().lastComponent);
    EXPECT_EQ(url.deletingPathExtension().lastPathComponent(), GetParam().withoutExtension);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileUrlOperations,
    testing::Values(
        UrlCase{"ANameWithASpaceLosesItsExtension", "/Applications/Sample Editor.app",
                "/Applications/Sample Editor.app", "Sample Editor.app", "Sample Editor"},
        UrlCase{"OnlyTheLastExtensionIsRemoved", "/Applications/Tool.Beta.app",
                "/Applications/Tool.Beta.app", "Tool.Beta.app", "Tool.Beta"},
        UrlCase{"ATrailingSlashIsDropped", "/Applications/Tool.app/", "/Applications/Tool.app",
                "Tool.app", "Tool"},
        UrlCase{"RepeatedSlashesAndDotSegmentsGo", "//usr/./share//a.desktop",
                "/usr/share/a.desktop", "a.desktop", "a"},
        UrlCase{"ARelativePathIsMadeAbsolute", "notes.txt", "/work/dir/notes.txt", "notes.txt",
                "notes"},
        UrlCase{"DotDotIsKeptAsWritten", "../x.txt", "/work/dir/../x.txt", "x.txt", "x"},
        UrlCase{"ALeadingDotIsNoExtension", "/home/u/.profile", "/home/u/.profile", ".profile",
                ".profile"},
        UrlCase{"ANameWithoutExtensionStays", "/usr/bin/editor", "/usr/bin/editor", "editor",
                "editor"},
        UrlCase{"ADotInAFolderIsNoExtension", "/opt/app.d/editor", "/opt/app.d/editor", "editor",
                "editor"},
        UrlCase{"TheRootStaysTheRoot", "/", "/", "/", "/"}),
    [](const testing::TestParamInfo<UrlCase>& row) { return row.param.name; });

TEST(FileUrl, ShowThatARelativePathUsesTheWorkingDirectory) {
    const FileUrl url = FileUrl::fromPath("some file.txt");
    ASSERT_FALSE(url.path().empty());
    EXPECT_EQ(url.path().front(), '/');
    EXPECT_TRUE(url.path().ends_with("/some file.txt"));
}

} // namespace
} // namespace orvane::platform
