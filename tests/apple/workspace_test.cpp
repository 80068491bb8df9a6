#include "platform/workspace.h"
#include "tests/apple/bundle_fixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvane {
namespace {

using platform::FileUrl;
using platform::Workspace;

TEST(SharedWorkspace, AFileThatDoesNotExistHasNoApplications) {
    const test::BundleDirectory directory;
    EXPECT_TRUE(Workspace::sharedWorkspace()
                    .urlsForApplicationsToOpenUrl(FileUrl::fromPath(directory.path() + "/none.txt"))
                    .empty());
}

// Every Mac has an application for plain text; each location comes back as an absolute path.
TEST(SharedWorkspace, APlainTextFileHasApplicationsAtAbsolutePaths) {
    const test::BundleDirectory directory;
    const std::string file = directory.path() + "/notes.txt";
    std::ofstream(file) << "some words\n";

    const std::vector<FileUrl> applications =
        Workspace::sharedWorkspace().urlsForApplicationsToOpenUrl(FileUrl::fromPath(file));
    ASSERT_FALSE(applications.empty());
    for (const FileUrl& application : applications) {
        EXPECT_EQ(application.path().front(), '/') << application.path();
        EXPECT_NE(application.path().back(), '/') << application.path();
    }
}

// fileURLWithPath: must not be given an empty path; an empty argument names no file.
TEST(SharedWorkspace, AnEmptyArgumentHasNoApplications) {
    EXPECT_TRUE(Workspace::sharedWorkspace()
                    .urlsForApplicationsToOpenUrl(FileUrl::fromArgument(""))
                    .empty());
}

} // namespace
} // namespace orvane
