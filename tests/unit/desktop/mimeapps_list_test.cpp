#include "platform/xdg/desktop/mimeapps_list.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvane::xdg {
namespace {

using Ids = std::vector<std::string>;

const platform::NameSet everyType = {"text/plain", "image/png",    "text/html",
                                     "text/x-dup", "text/x-other", "text/x-bad",
                                     "text/x-esc", "text/x-none",  "text/x-loc[de]"};

MimeAppsList listOf(const std::string& text, ListKind kind = ListKind::MimeApps,
                    const platform::NameSet& wanted = everyType) {
    IdBudget budget{1000, 1U << 20};
    std::optional<MimeAppsList> list = readMimeAppsList(text, kind, wanted, budget);
    EXPECT_TRUE(list.has_value()) << text;
    return list ? std::move(*list) : MimeAppsList{};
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

TEST(MimeAppsList, ShowThatOnlyTheWantedTypesAreKept) {
    const MimeAppsList list = listOf("[Added Associations]\ntext/plain=a.desktop\n"
                                     "image/png=b.desktop\n",
                                     ListKind::MimeApps, {"image/png"});
    ASSERT_EQ(list.added.size(), 1U);
    EXPECT_EQ(list.added[0].type, "image/png");
}

TEST(MimeAppsList, ShowThatEachKindOfFileHasItsOwnGroups) {
    const std::string text = "[MIME Cache]\ntext/plain=cache.desktop;\n"
                             "[Added Associations]\ntext/plain=added.desktop;\n"
                             "[Removed Associations]\ntext/plain=removed.desktop;\n"
                             "[Default Applications]\ntext/plain=default.desktop;\n";
    const MimeAppsList cache = listOf(text, ListKind::MimeInfoCache);
    ASSERT_EQ(cache.added.size(), 1U);
    EXPECT_EQ(cache.added[0].ids, (Ids{"cache.desktop"}));
    EXPECT_EQ(cache.removed.size(), 1U);
    EXPECT_EQ(cache.defaults.size(), 1U);

    const MimeAppsList mimeapps = listOf(text, ListKind::MimeApps);
    ASSERT_EQ(mimeapps.added.size(), 1U);
    EXPECT_EQ(mimeapps.added[0].ids, (Ids{"added.desktop"}));

    const MimeAppsList defaultsOnly = listOf(text, ListKind::DefaultsOnly);
    EXPECT_TRUE(defaultsOnly.added.empty());
    EXPECT_TRUE(defaultsOnly.removed.empty());
    EXPECT_EQ(defaultsOnly.defaults.size(), 1U);
}

TEST(MimeAppsList, ShowThatABrokenLineAnywhereLosesTheWholeFile) {
    IdBudget budget{1000, 1U << 20};
    EXPECT_FALSE(readMimeAppsList("[Default Applications]\ntext/plain=a.desktop\nbroken\n",
                                  ListKind::MimeApps, everyType, budget));
}

// A line is read whole however long it is, and the IDs past the budget are left out: the
// lists of one query keep no more than it, in the order the groups are given.
TEST(MimeAppsList, KeepsLongLinesWholeAndNoMoreIdsThanItsBudget) {
    std::string ids;
    for (int i = 0; i < 8000; ++i) {
        ids += "app" + std::to_string(i) + ".desktop;";
    }
    ASSERT_GT(ids.size(), 64U * 1024U);
    const std::string text = "[Default Applications]\ntext/plain=" + ids +
                             "\n[Added Associations]\ntext/plain=" + ids +
                             "\nimage/png=last.desktop\n";
    IdBudget roomy{100000, 4U << 20};
    const std::optional<MimeAppsList> whole =
        readMimeAppsList(text, ListKind::MimeApps, everyType, roomy);
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->defaults.size(), 1U);
    EXPECT_EQ(whole->defaults[0].ids.size(), 8000U);
    ASSERT_EQ(whole->added.size(), 2U);
    EXPECT_EQ(whole->added[0].ids.size(), 8000U);
    EXPECT_EQ(whole->added[1].ids, Ids{"last.desktop"});

    IdBudget tight{10000, 4U << 20};
    const std::optional<MimeAppsList> cut =
        readMimeAppsList(text, ListKind::MimeApps, everyType, tight);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->defaults[0].ids.size(), 8000U);
    EXPECT_EQ(cut->added[0].ids.size(), 2000U);
    EXPECT_EQ(cut->added[0].ids.back(), "app1999.desktop");
    EXPECT_TRUE(cut->added[1].ids.empty());
    EXPECT_EQ(tight.ids, 0U);
}

} // namespace
} // namespace orvane::xdg
