#include "platform/xdg/mime/suffix_tree.h"
#include "tests/support/cache_builder.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The reverse suffix tree, laid out node by node: a name is walked from its last byte, and the
// deepest node on its way that has leaves gives the types.
namespace orvane::xdg {
namespace {

using testing::CacheBuilder;

struct Node {
    std::uint32_t character; // 0 for a leaf
    std::uint32_t second;    // a node's child count, a leaf's type
    std::uint32_t third;     // a node's first child, a leaf's weight and flags
};

// A run of siblings, written after their children (whose offsets they hold).
std::uint32_t run(CacheBuilder& cache, const std::vector<Node>& nodes) {
    std::vector<std::uint32_t> words;
    for (const Node& node : nodes) {
        words.insert(words.end(), {node.character, node.second, node.third});
    }
    return cache.card32s(words);
}

// A node of `character` whose children are the run at `first`, `count` long.
Node node(char character, std::uint32_t count, std::uint32_t first) {
    return Node{static_cast<unsigned char>(character), count, first};
}

Node leaf(std::uint32_t type, std::uint32_t flags = 50) {
    return Node{0, type, flags};
}

// Globs "*.gz", "*.tar.gz", "*.C" (case-sensitive), "*.txt" of two types, and "*\xE9"
// (the code point, as the tree holds it).
struct Tree {
    std::string file;
    SuffixNodes roots;
};

Tree globTree() {
    CacheBuilder cache;
    const std::uint32_t gzip = cache.string("application/gzip");
    const std::uint32_t tar = cache.string("application/x-compressed-tar");
    const std::uint32_t cplusplus = cache.string("text/x-c++src");
    const std::uint32_t plain = cache.string("text/plain");
    const std::uint32_t notes = cache.string("text/x-notes");
    const std::uint32_t latin = cache.string("text/x-latin");

    // *.tar.gz: z g . r a t . and its leaf; *.gz: the leaf of the same path's '.'.
    const std::uint32_t tarLeaf = run(cache, {leaf(tar)});
    const std::uint32_t tarDot = run(cache, {node('.', 1, tarLeaf)});
    const std::uint32_t tarT = run(cache, {node('t', 1, tarDot)});
    const std::uint32_t tarA = run(cache, {node('a', 1, tarT)});
    const std::uint32_t gzDot = run(cache, {leaf(gzip), node('r', 1, tarA)});
    const std::uint32_t gzG = run(cache, {node('.', 2, gzDot)});
    const std::uint32_t gzZ = run(cache, {node('g', 1, gzG)});
    // *.C
    const std::uint32_t cLeaf = run(cache, {leaf(cplusplus, 50 | globCaseSensitiveFlag)});
    const std::uint32_t cDot = run(cache, {node('.', 1, cLeaf)});
    // *.txt, two leaves
    const std::uint32_t txtLeaves = run(cache, {leaf(plain), leaf(notes, 40)});
    const std::uint32_t txtDot = run(cache, {node('.', 2, txtLeaves)});
    const std::uint32_t txtX = run(cache, {node('t', 1, txtDot)});
    const std::uint32_t txtT = run(cache, {node('x', 1, txtX)});
    // *\xE9
    const std::uint32_t latinLeaf = run(cache, {leaf(latin)});

    const std::uint32_t roots = run(cache, {node('C', 1, cDot), node('t', 1, txtT),
                                            node('z', 1, gzZ), Node{0xE9, 1, latinLeaf}});
    return Tree{cache.finish(), SuffixNodes{4, roots}};
}

std::span<const std::byte> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
}

struct SuffixCase {
    const char* says;
    std::string name;
    std::vector<std::string> types;
    std::uint32_t suffixLength = 0;
};

TEST(SuffixTree, GivesTheTypesOfTheLongestSuffixGlob) {
    const Tree tree = globTree();
    const CacheReader reader(bytesOf(tree.file));
    const std::vector<SuffixCase> cases = {
        {"A name of the longer of two globs that share a suffix takes the longer.",
         "backup.tar.gz",
         {"application/x-compressed-tar"},
         7},
        {"A name of the shorter takes the shorter.", "notes.gz", {"application/gzip"}, 3},
        {"A name that follows the longer part way falls back to the shorter.",
         "x.star.gz",
         {"application/gzip"},
         3},
        {"So does a name that ends inside the longer.", "tar.gz", {"application/gzip"}, 3},
        {"A name that leaves the tree where no node has leaves matches nothing.", "x.tgz", {}},
        {"Every leaf of the deepest node counts, in order.",
         "a.txt",
         {"text/plain", "text/x-notes"},
         4},
        {"A byte past ASCII never matches a code point.", "caf\xE9", {}},
        {"An empty name matches nothing.", "", {}},
        {"A name whose last byte is no root matches nothing.", "x.pdf", {}},
    };
    for (const SuffixCase& c : cases) {
        SCOPED_TRACE(c.says);
        std::vector<WeightedType> out;
        ASSERT_TRUE(appendLongestSuffixTypes(reader, tree.roots, c.name, true, 10, out));
        std::vector<std::string> types;
        for (const WeightedType& type : out) {
            types.emplace_back(type.type);
            EXPECT_EQ(type.suffixLength, c.suffixLength);
        }
        EXPECT_EQ(types, c.types);
    }
}

TEST(SuffixTree, KeepsWeightsAndCaseAndStopsAtTheLimit) {
    const Tree tree = globTree();
    const CacheReader reader(bytesOf(tree.file));

    std::vector<WeightedType> out;
    ASSERT_TRUE(appendLongestSuffixTypes(reader, tree.roots, "a.txt", true, 1, out));
    ASSERT_EQ(out.size(), 1U) << "the limit counts what `out` already holds";
    EXPECT_EQ(out[0].type, "text/plain");
    ASSERT_TRUE(appendLongestSuffixTypes(reader, tree.roots, "a.txt", true, 1, out));
    EXPECT_EQ(out.size(), 1U);

    out.clear();
    ASSERT_TRUE(appendLongestSuffixTypes(reader, tree.roots, "a.txt", true, 10, out));
    ASSERT_EQ(out.size(), 2U);
    EXPECT_EQ(out[1].weight, 40U);
    EXPECT_FALSE(out[1].caseSensitive);

    out.clear();
    ASSERT_TRUE(appendLongestSuffixTypes(reader, tree.roots, "main.C", true, 10, out));
    ASSERT_EQ(out.size(), 1U);
    EXPECT_EQ(out[0].type, "text/x-c++src");
    EXPECT_TRUE(out[0].caseSensitive);
    EXPECT_EQ(out[0].weight, 50U);

    out.clear();
    ASSERT_TRUE(appendLongestSuffixTypes(reader, tree.roots, "main.C", false, 10, out));
    EXPECT_TRUE(out.empty()) << "a case-sensitive leaf where only others are asked for";
}

TEST(SuffixTree, ABrokenRunOfRootsIsReportedNotFollowed) {
    const Tree tree = globTree();
    const CacheReader reader(bytesOf(tree.file));
    const auto walks = [&](SuffixNodes roots, std::string_view name) {
        std::vector<WeightedType> out;
        return appendLongestSuffixTypes(reader, roots, name, true, 10, out);
    };
    const auto size = static_cast<std::uint32_t>(tree.file.size());
    EXPECT_FALSE(walks(SuffixNodes{1, size}, "a.gz")) << "roots at the end of the file";
    EXPECT_FALSE(walks(SuffixNodes{4, tree.roots.first + 2}, "a.gz")) << "roots not aligned";
    EXPECT_FALSE(walks(SuffixNodes{0x40000000, tree.roots.first}, "a.gz"))
        << "a count that reaches past the end";
    EXPECT_TRUE(walks(SuffixNodes{0, size}, "a.gz")) << "no roots at all is an empty tree";
}

TEST(SuffixTree, ABrokenNodeBelowTheRootsIsReportedNotFollowed) {
    constexpr std::uint32_t pastTheEnd = 0x7FFFFFF0;
    CacheBuilder cache;
    const std::uint32_t badLeaf = run(cache, {leaf(pastTheEnd)});
    const std::uint32_t roots =
        run(cache, {node('q', 1, pastTheEnd), node('x', 1, badLeaf), node('y', 1, badLeaf + 2)});
    const std::string file = cache.finish();
    const CacheReader reader(bytesOf(file));
    const std::vector<std::string> names = {
        "aq", // children past the end, walked into
        "q",  // the same, looked at for leaves
        "ax", // a leaf whose type lies past the end
        "y",  // children not aligned
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::vector<WeightedType> out;
        EXPECT_FALSE(appendLongestSuffixTypes(reader, SuffixNodes{3, roots}, name, true, 10, out));
    }
}

} // namespace
} // namespace orvane::xdg
