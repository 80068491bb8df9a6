#include "platform/xdg/desktop/mimeapps_list.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvane::xdg {
namespace {

using Ids = std::vector<std::string>;

MimeAppsList listOf(const std::string& text) {
    const platform::Result<KeyFile> file = KeyFile::parse(text);
    EXPECT_TRUE(file.ok()) << text;
    return file.ok() ? readMimeAppsList(*file) : MimeAppsList{};
}

TEST(MimeAppsList, ReadsTheThreeGroupsInFileOrder) {
    const MimeAppsList list = listOf("[Removed Associations]\n"
                                     "text/plain=c.desktop;\n"
                                     "[Default Applications]\n"
                                     "text/plain=a.desktop;b.desktop\n"
                                     "image/png=b.desktop;\n"
                                     "[Added Associations]\n"
                                     "image/png=c.desktop;a.desktop;c.desktop;\n"
                                     "[Other]\n"
                                     "text/html=x.desktop\n");
    ASSERT_EQ(list.defaults.size(), 2U);
    EXPECT_EQ(list.defaults[0].type, "text/plain");
    EXPECT_EQ(list.defaults[0].ids, (Ids{"a.desktop", "b.desktop"}));
    EXPECT_EQ(list.defaults[1].type, "image/png");
    EXPECT_EQ(list.defaults[1].ids, (Ids{"b.desktop"}));
    ASSERT_EQ(list.added.size(), 1U);
    EXPECT_EQ(list.added[0].ids, (Ids{"c.desktop", "a.desktop", "c.desktop"}));
    ASSERT_EQ(list.removed.size(), 1U);
    EXPECT_EQ(list.removed[0].type, "text/plain");
}

TEST(MimeAppsList, ReadsKeysAsTheDesktopDoes) {
    const MimeAppsList list = listOf("[Added Associations]\n"
                                     "text/x-dup=a.desktop;\n"
                                     "text/x-other=b.desktop;\n"
                                     "text/x-dup=b.desktop;\n"
                                     "text/x-loc[de]=c.desktop;\n"
                                     "text/x-bad=a\\x.desktop;\n"
                                     "text/x-esc=a\\;b.desktop;e.desktop\n"
                                     "text/x-none=\n");
    ASSERT_EQ(list.added.size(), 5U);
    // A repeated key keeps its first place and takes the value of its last line.
    EXPECT_EQ(list.added[0].type, "text/x-dup");
    EXPECT_EQ(list.added[0].ids, (Ids{"b.desktop"}));
    EXPECT_EQ(list.added[1].type, "text/x-other");
    // A localized key is a type of its own name, which no file has.
    EXPECT_EQ(list.added[2].type, "text/x-loc[de]");
    // A value that is not a list is left out; escapes are undone in the others.
    EXPECT_EQ(list.added[3].type, "text/x-esc");
    EXPECT_EQ(list.added[3].ids, (Ids{"a;b.desktop", "e.desktop"}));
    EXPECT_EQ(list.added[4].type, "text/x-none");
    EXPECT_TRUE(list.added[4].ids.empty());
}

TEST(MimeAppsList, ReadsAnyGroupByName) {
    const platform::Result<KeyFile> cache =
        KeyFile::parse("[MIME Cache]\ntext/plain=a.desktop;b.desktop;\n");
    ASSERT_TRUE(cache.ok());
    const std::vector<Association> associations = readAssociations(*cache, "MIME Cache");
    ASSERT_EQ(associations.size(), 1U);
    EXPECT_EQ(associations[0].ids, (Ids{"a.desktop", "b.desktop"}));
    EXPECT_TRUE(readAssociations(*cache, "Missing").empty());
}

} // namespace
} // namespace orvane::xdg
