/*
 * Runs lookups over compiled caches, intact and damaged, and compares the answers as text. The
 * fixture compiles an intact cache and a backup; the damage tables edit copies of the intact bytes
 * and put them in front of the backup, so a skipped cache shows as the backup's answers alone.
 * Damage to the header or the lists has to be refused by MimeCache::open, while a bad offset
 * deeper down is met only by a lookup. layoutOf finds those deeper places by following offsets, so
 * it has to run before an edit breaks them.
 */
#include "platform/xdg/mime/mime_cache.h"
#include "platform/xdg/mime/mime_database.h"
#include "tests/unit/mime/compiled_cache.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace orvane::xdg {
namespace {

// A cache with something in every section the reader uses.
constexpr std::string_view everySection = R"(
  <mime-type type="application/x-orv-doc">
    <alias type="application/x-orv-old-doc"/>
    <sub-class-of type="application/x-orv-base"/>
    <sub-class-of type="text/x-orv-text"/>
    <glob pattern="*.doc" weight="60"/>
    <glob pattern="*.DOCX" case-sensitive="true"/>
    <glob pattern="CONTENTS" case-sensitive="true"/>
    <glob pattern="d[o]c.*"/>
    <magic priority="70">
      <match type="string" value="DOC" offset="0:8">
        <match type="big16" value="0x0102" mask="0xff0f" offset="8"/>
      </match>
    </magic>
  </mime-type>
  <mime-type type="application/x-orv-base">
    <alias type="application/x-orv-old-base"/>
    <glob pattern="readme"/>
    <glob pattern="*.base"/>
    <magic priority="40"><match type="host32" value="0x11223344" offset="4"/></magic>
  </mime-type>
  <mime-type type="text/x-orv-text">
    <sub-class-of type="application/x-orv-base"/>
    <glob pattern="*.txt"/>
  </mime-type>
)";

// Every answer a database gives about the types above, as lines: two databases answer the same
// exactly when these are equal.
std::string answersOf(const MimeDatabase& database) {
    std::ostringstream out;
    for (const char* type : {"application/x-orv-old-doc", "application/x-orv-doc",
                             "text/x-orv-text", "application/x-orv-unknown"}) {
        out << type << " is " << database.unalias(type) << ", parents";
        for (const std::string& parent : database.parentsOf(type)) {
            out << ' ' << parent;
        }
        // Prints two flags as 1 or 0, so "derives 11" means that both held. The first base is
        // itself an alias, of application/x-orv-base, so that flag also needs the base to be
        // resolved.
        out << ", derives " << database.isSubclass(type, "application/x-orv-old-base")
            << database.isSubclass(type, "text/plain") << '\n';
    }
    for (const char* name : {"a.doc", "A.DOCX", "a.docx", "CONTENTS", "contents", "README",
                             "doc.zip", "x.base", "x.txt", "nothing"}) {
        out << name << ':';
        for (const std::string& type : database.typesForFileName(name)) {
            out << ' ' << type;
        }
        out << '\n';
    }
    // In the first string DOC stands at 2, inside 0:8, and the child at 8 sees 0x01 0x32, which
    // the mask 0xff0f reduces to 0x01 0x02. DOC alone has no byte 8 for the child, so it sniffs as
    // nothing. The third needs an explicit length because it begins with NULs; it matches the
    // host32 rule at 4.
    for (std::string_view data : {std::string_view("xxDOCxxx\x01\x32"), std::string_view("DOC"),
                                  std::string_view("\0\0\0\0\x11\x22\x33\x44", 8)}) {
        const auto sniffed = database.sniff(bytesOf(data));
        out << "sniffed " << (sniffed ? sniffed->type : "nothing") << ' '
            << (sniffed ? sniffed->priority : 0U) << '\n';
    }
    out << "extent " << database.maxExtent() << '\n';
    return out.str();
}

// A second, intact cache behind the one under test: where the first is skipped, the answers
// must be this cache's alone.
constexpr std::string_view backupTypes = R"(
  <mime-type type="application/x-orv-backup">
    <glob pattern="*.doc"/>
    <magic priority="30"><match type="string" value="BAK" offset="0"/></magic>
  </mime-type>
)";

class MimeCacheTest : public CompiledCacheTest {
  protected:
    void SetUp() override {
        CompiledCacheTest::SetUp();
        // A skip in the base SetUp returns from that function only, so without this check the
        // caches would still be compiled for a test already marked as skipped.
        if (IsSkipped()) {
            return;
        }
        intact = compiledCache(everySection);
        backup = compiledCache(backupTypes);
        backupAnswers = answersOf(databaseOf({&backup}));
    }

    CacheBytes intact;
    CacheBytes backup;
    std::string backupAnswers;
};

TEST_F(MimeCacheTest, TheIntactCacheAnswersEverything) {
    // The answers are spelled out in full here, since the other tests compare results of answersOf
    // with one another. The extent of 12 comes from DOC at 0:8: start 0, plus 9 places to start,
    // plus 3 bytes of value.
    const std::string answers = answersOf(databaseOf({&intact}));
    EXPECT_EQ(answers,
              "application/x-orv-old-doc is application/x-orv-doc, parents application/x-orv-base "
              "text/x-orv-text, derives 11\n"
              "application/x-orv-doc is application/x-orv-doc, parents application/x-orv-base "
              "text/x-orv-text, derives 11\n"
              "text/x-orv-text is text/x-orv-text, parents application/x-orv-base, derives 11\n"
              "application/x-orv-unknown is application/x-orv-unknown, parents, derives 00\n"
              "a.doc: application/x-orv-doc\n"
              "A.DOCX: application/x-orv-doc\n"
              "a.docx:\n"
              "CONTENTS: application/x-orv-doc\n"
              "contents:\n"
              "README: application/x-orv-base\n"
              "doc.zip: application/x-orv-doc\n"
              "x.base: application/x-orv-base\n"
              "x.txt: text/x-orv-text\n"
              "nothing:\n"
              "sniffed application/x-orv-doc 70\n"
              "sniffed nothing 0\n"
              "sniffed application/x-orv-base 40\n"
              "extent 12\n");
}

struct HeaderCase {
    const char* sentence;
    std::function<void(CacheBytes&)> edit;
    bool opens;
};

TEST_F(MimeCacheTest, TheHeaderDecidesWhetherTheCacheOpens) {
    const std::uint32_t size = static_cast<std::uint32_t>(intact.size());
    // Word 0 holds the major version in its upper half and the minor in its lower, so 0x00010002
    // is 1.2. The words at 4 to 24 hold offsets of sections: card32At(b, 12) is where the literal
    // list starts, and writing there replaces its entry count. A size of 39 is one byte short of
    // the header. A root count of 0x00ffffff, at 12 bytes a root, asks for about 201 million
    // bytes.
    const std::vector<HeaderCase> cases = {
        {"Version 1.2, as update-mime-database writes it, opens.", [](CacheBytes&) {}, true},
        {"Version 1.1 opens, as GIO accepts it.",
         [](CacheBytes& b) { setCard32(b, 0, 0x00010001); }, true},
        {"Minor version 0 is refused.", [](CacheBytes& b) { setCard32(b, 0, 0x00010000); }, false},
        {"Minor version 3 is refused.", [](CacheBytes& b) { setCard32(b, 0, 0x00010003); }, false},
        {"Major version 2 is refused.", [](CacheBytes& b) { setCard32(b, 0, 0x00020002); }, false},
        {"Major version 0 is refused.", [](CacheBytes& b) { setCard32(b, 0, 0x00000002); }, false},
        {"A file shorter than the header is refused.", [](CacheBytes& b) { b.resize(39); }, false},
        {"An empty file is refused.", [](CacheBytes& b) { b.clear(); }, false},
        {"A list offset past the end is refused.",
         [size](CacheBytes& b) { setCard32(b, 4, size + 4); }, false},
        {"A misaligned list offset is refused.",
         [](CacheBytes& b) { setCard32(b, 8, card32At(b, 8) + 2); }, false},
        {"A list whose entries run past the end is refused.",
         [](CacheBytes& b) { setCard32(b, card32At(b, 12), 0x10000000); }, false},
        {"Suffix tree roots past the end are refused.",
         [](CacheBytes& b) { setCard32(b, card32At(b, 16), 0x00ffffff); }, false},
        {"Magic entries past the end are refused.",
         [](CacheBytes& b) { setCard32(b, card32At(b, 24), 0x00ffffff); }, false},
        {"The largest magic extent opens.",
         [](CacheBytes& b) { setCard32(b, card32At(b, 24) + 4, maxMagicExtent); }, true},
    };
    for (const HeaderCase& row : cases) {
        SCOPED_TRACE(row.sentence);
        CacheBytes bytes = intact;
        row.edit(bytes);
        EXPECT_EQ(MimeCache::open(bytes).has_value(), row.opens);
        if (!row.opens) {
            EXPECT_EQ(answersOf(databaseOf({&bytes, &backup})), backupAnswers)
                << "a refused cache is skipped whole";
        }
    }
}

// GIO reads a bounded prefix whatever extent a cache claims, and uses the cache: so does orvane,
// with the extent cut to its limit, instead of losing the cache's globs, aliases and parents.
TEST_F(MimeCacheTest, AMagicExtentPastTheLimitIsClampedAndTheCacheUsed) {
    // Only the extent line may differ from the intact answers, so the text is cut from the last
    // "extent " on and that line rewritten. The cut takes the final newline too, which has to be
    // put back.
    std::string expected = answersOf(databaseOf({&intact, &backup}));
    expected.replace(expected.rfind("extent "), std::string::npos,
                     "extent " + std::to_string(maxMagicExtent) + "\n");
    // One past the limit, the first value that is negative as a signed 32-bit number, and the
    // largest a word can hold.
    for (const std::uint32_t extent : {maxMagicExtent + 1, std::uint32_t{0x80000000}, UINT32_MAX}) {
        SCOPED_TRACE(extent);
        CacheBytes bytes = intact;
        setCard32(bytes, card32At(bytes, 24) + 4, extent);
        ASSERT_TRUE(MimeCache::open(bytes).has_value());
        EXPECT_EQ(answersOf(databaseOf({&bytes, &backup})), expected);
    }
}

// Offsets of the parts of the compiled cache that later reads follow, for the tables below.
struct Layout {
    std::size_t literal;   // the first literal entry
    std::size_t glob;      // the first full-glob entry
    std::size_t root;      // the first suffix tree root
    std::size_t rootCount; // how many roots there are
    std::size_t match;     // the first magic entry
    std::size_t matchlet;  // its first matchlet
    std::size_t child;     // that matchlet's first child
};

// Follows offsets without looking at counts, so each section it enters needs at least one entry,
// as everySection gives. Literal and full-glob entries come right after a 4-byte count, hence the
// + 4. The suffix tree and the magic list store the offset of their first entry instead, at 4 and
// at 8, the magic extent taking the word at 4. The DOC rule, of higher priority, is the first
// magic entry, and its matchlet has the child that the last step needs.
Layout layoutOf(const CacheBytes& bytes) {
    Layout layout{};
    layout.literal = card32At(bytes, 12) + 4;
    layout.glob = card32At(bytes, 20) + 4;
    layout.root = card32At(bytes, card32At(bytes, 16) + 4);
    layout.rootCount = card32At(bytes, card32At(bytes, 16));
    layout.match = card32At(bytes, card32At(bytes, 24) + 8);
    layout.matchlet = card32At(bytes, layout.match + 12);
    layout.child = card32At(bytes, layout.matchlet + 28);
    return layout;
}

// The lookup runs on two databases, the damaged cache with the backup and the backup alone, and
// must return the same text from both. It has to reach the damaged place, since opening does not
// look there.
struct LazyCase {
    const char* sentence;
    std::function<void(CacheBytes&, const Layout&)> edit;
    std::function<std::string(const MimeDatabase&)> lookup;
};

std::string joined(const std::vector<std::string>& types) {
    std::string text;
    for (const std::string& type : types) {
        text += type + ' ';
    }
    return text;
}

// Data both magic rules of everySection match: a broken first rule must not fall through to
// the second.
constexpr std::string_view docAndBase("DOC\0\x11\x22\x33\x44\x01\x02", 10);

TEST_F(MimeCacheTest, ABadOffsetFoundByALookupLeavesTheCacheOutOfIt) {
    const std::uint32_t past = static_cast<std::uint32_t>(intact.size()) + 8;
    const auto names = [](std::string_view name) {
        return [name](const MimeDatabase& d) { return joined(d.typesForFileName(name)); };
    };
    const auto sniffs = [](std::string_view data) {
        return [data](const MimeDatabase& d) {
            const auto sniffed = d.sniff(bytesOf(data));
            return sniffed ? sniffed->type : std::string("nothing");
        };
    };
    // The backup's answers differ by row: a.doc gets its type, CONTENTS and doc.zip get none, and
    // docAndBase sniffs as nothing. That last answer shows that the undamaged base rule, whose
    // 0x11223344 stands at 4, may not answer for a cache whose DOC rule is broken.
    const std::vector<LazyCase> cases = {
        {"A literal whose type lies past the end.",
         [past](CacheBytes& b, const Layout& l) { setCard32(b, l.literal + 4, past); },
         names("CONTENTS")},
        {"A full glob whose pattern lies past the end.",
         [past](CacheBytes& b, const Layout& l) { setCard32(b, l.glob, past); }, names("doc.zip")},
        {"A suffix node whose children lie past the end.",
         [past](CacheBytes& b, const Layout& l) {
             // Suffixes are matched from the last letter, so a.doc enters the tree at the root for
             // c. Changing every root saves finding that one. A node takes 12 bytes, with the
             // offset of its children at 8.
             for (std::size_t node = l.root; node < l.root + 12 * l.rootCount; node += 12) {
                 setCard32(b, node + 8, past);
             }
         },
         names("a.doc")},
        {"A matchlet whose value lies past the end.",
         [past](CacheBytes& b, const Layout& l) { setCard32(b, l.matchlet + 16, past); },
         sniffs(docAndBase)},
        {"A matchlet whose mask runs past the end.",
         [past](CacheBytes& b, const Layout& l) { setCard32(b, l.child + 20, past - 1); },
         sniffs(docAndBase)},
        {"A matchlet whose child is itself, a loop.",
         [](CacheBytes& b, const Layout& l) {
             // The child matches 0x01 0x02 at 8 and, as its own child, matches there again, so the
             // data never ends the descent.
             setCard32(b, l.child + 24, 1);
             setCard32(b, l.child + 28, static_cast<std::uint32_t>(l.child));
         },
         sniffs(docAndBase)},
    };
    const MimeDatabase backupOnly = databaseOf({&backup});
    for (const LazyCase& row : cases) {
        SCOPED_TRACE(row.sentence);
        CacheBytes bytes = intact;
        // The layout is worked out before the edit is applied, because the edit may overwrite the
        // very offsets it follows.
        row.edit(bytes, layoutOf(bytes));
        ASSERT_TRUE(MimeCache::open(bytes).has_value())
            << "opening checks only the header and lists";
        EXPECT_EQ(row.lookup(databaseOf({&bytes, &backup})), row.lookup(backupOnly));
    }
}

// Matchlets nested `depth` deep, each the byte 'A' at offset 0.
std::string nestedMagic(std::size_t depth) {
    std::string rules;
    for (std::size_t i = 0; i < depth; ++i) {
        rules += R"(<match type="byte" value="0x41" offset="0">)";
    }
    for (std::size_t i = 0; i < depth; ++i) {
        rules += "</match>";
    }
    return R"(<mime-type type="application/x-orv-deep"><magic priority="80">)" + rules +
           "</magic></mime-type>";
}

TEST_F(MimeCacheTest, MatchletsNestAsDeepAsTheLimitAndNoDeeper) {
    // Priority 10 against the 80 of nestedMagic: the shallow type can win only when the deep cache
    // is left out.
    const CacheBytes shallow = compiledCache(R"(<mime-type type="application/x-orv-shallow">
        <magic priority="10"><match type="byte" value="0x41" offset="0"/></magic></mime-type>)");
    const CacheBytes deepest = compiledCache(nestedMagic(maxMagicDepth));
    const auto sniffed = databaseOf({&deepest, &shallow}).sniff(bytesOf("A"));
    ASSERT_TRUE(sniffed);
    EXPECT_EQ(sniffed->type, "application/x-orv-deep");

    const CacheBytes tooDeep = compiledCache(nestedMagic(maxMagicDepth + 1));
    const auto fallback = databaseOf({&tooDeep, &shallow}).sniff(bytesOf("A"));
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->type, "application/x-orv-shallow")
        << "a cache nested too deep is malformed, and left out";
}

TEST_F(MimeCacheTest, GlobEntriesKeepTheirWeightAndCaseFlag) {
    const auto cache = MimeCache::open(intact);
    ASSERT_TRUE(cache);
    const auto contents = cache->literal("CONTENTS");
    // The entry is wrapped twice, and both layers must hold a value before it may be read through
    // (*contents).
    ASSERT_TRUE(contents && *contents);
    EXPECT_EQ((*contents)->type, "application/x-orv-doc");
    EXPECT_EQ((*contents)->weight, 50U);
    EXPECT_TRUE((*contents)->caseSensitive);

    std::vector<WeightedType> found;
    ASSERT_TRUE(cache->appendSuffixMatches("a.doc", false, 10, found));
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].weight, 60U);

    found.clear();
    ASSERT_TRUE(cache->appendSuffixMatches("A.DOCX", false, 10, found));
    EXPECT_TRUE(found.empty()) << "a case-sensitive leaf needs acceptCaseSensitive";
    ASSERT_TRUE(cache->appendSuffixMatches("A.DOCX", true, 10, found));
    EXPECT_EQ(found.size(), 1U);
    // The limit counts what the list already holds: with one entry in it, a limit of 1 leaves no
    // room. The call still returns true, so a full list is not reported as a failure.
    ASSERT_TRUE(cache->appendSuffixMatches("a.doc", false, 1, found));
    EXPECT_EQ(found.size(), 1U) << "nothing is appended past the limit";
}

// Mutations of the intact cache, each of which must leave every lookup answering without
// crashing or reading outside the bytes (the sanitizer build checks the latter): the cache
// is then either used or skipped, and a cache that does not open answers as if absent.
TEST_F(MimeCacheTest, NoCorruptionCrashesALookup) {
    // A cache of 1000 bytes would give 1000 truncations, 3000 byte flips and 1500 changed words,
    // each with its own copy of the bytes, so time and memory grow with the square of its size.
    // That is a reason to keep everySection small.
    std::vector<std::pair<std::string, CacheBytes>> mutations;
    for (std::ptrdiff_t length = 0; length < std::ssize(intact); ++length) {
        mutations.emplace_back("truncated to " + std::to_string(length),
                               CacheBytes(intact.begin(), intact.begin() + length));
    }
    for (std::size_t offset = 0; offset < intact.size(); ++offset) {
        for (std::byte flip : {std::byte{0xff}, std::byte{0x01}, std::byte{0x80}}) {
            CacheBytes bytes = intact;
            bytes[offset] ^= flip;
            mutations.emplace_back("byte " + std::to_string(offset) + " flipped by " +
                                       std::to_string(std::to_integer<int>(flip)),
                                   std::move(bytes));
        }
    }
    for (std::size_t word = 0; word + 4 <= intact.size(); word += 4) {
        const std::uint32_t size = static_cast<std::uint32_t>(intact.size());
        // Values at the edges of a count or an offset: none, the largest, the end of the file, its
        // last word, one more than the true value, which also breaks the alignment of an offset,
        // and the word's own position, which makes an offset point to itself.
        for (std::uint32_t value : {0U, 0xffffffffU, size, size - 4, card32At(intact, word) + 1,
                                    static_cast<std::uint32_t>(word)}) {
            CacheBytes bytes = intact;
            setCard32(bytes, word, value);
            mutations.emplace_back("word at " + std::to_string(word) + " set to " +
                                       std::to_string(value),
                                   std::move(bytes));
        }
    }
    for (const auto& [sentence, bytes] : mutations) {
        SCOPED_TRACE(sentence);
        const std::string answers = answersOf(databaseOf({&bytes, &backup}));
        // Answers are compared only for a refused cache. One that opens may rightly answer
        // differently, for example when the flipped byte is a letter in a type name; for those the
        // check is that answersOf returns at all.
        if (!MimeCache::open(bytes)) {
            EXPECT_EQ(answers, backupAnswers);
        }
    }
}

} // namespace
} // namespace orvane::xdg
