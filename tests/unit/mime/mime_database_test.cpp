/*
 * Compares the answers of MimeDatabase with those recorded from GIO, on databases built from the
 * XML snippets below. Each table row pairs an input with its expected answer and a sentence that
 * is shown when the row fails. The tests on a single cache cover names, parents and magic; the
 * later ones stack two caches whose entries collide, so that the answer depends on their order.
 * The last test goes through MimeDatabase::load and real directories instead of databaseOf.
 * Declaration order, equal weights and magic offsets in the snippets matter, so an added type can
 * change rows that look unrelated.
 */
#include "platform/xdg/mime/mime_database.h"
#include "tests/support/temp_tree.h"
#include "tests/unit/mime/compiled_cache.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// The expectations below are what GIO 2.74 (g_content_type_guess, g_content_type_is_a,
// g_content_type_from_mime_type) answered on this machine for the same packages, including
// where its answers are surprising; those rows say so.
namespace orvane::xdg {
namespace {

using Types = std::vector<std::string>;

// Globs of every kind: literals, suffixes, full globs, weights and case flags.
constexpr std::string_view globTypes = R"(
  <mime-type type="text/x-orv-readme"><glob pattern="README"/></mime-type>
  <mime-type type="text/x-orv-make"><glob pattern="Makefile" case-sensitive="true"/></mime-type>
  <mime-type type="text/x-orv-me"><glob pattern="*me"/></mime-type>
  <mime-type type="application/x-orv"><glob pattern="*.orv"/></mime-type>
  <mime-type type="application/x-orv-tar"><glob pattern="*.tar.orv"/></mime-type>
  <mime-type type="application/x-orv-cs"><glob pattern="*.CS" case-sensitive="true"/></mime-type>
  <mime-type type="application/x-orv-sx"><glob pattern="*.sx"/></mime-type>
  <mime-type type="application/x-orv-big-sx"><glob pattern="*.SX" case-sensitive="true"/></mime-type>
  <mime-type type="application/x-orv-gl"><glob pattern="*.gl"/></mime-type>
  <mime-type type="application/x-orv-glob"><glob pattern="g[l]ob.gl"/></mime-type>
  <mime-type type="application/x-orv-report"><glob pattern="r[e]port.x"/></mime-type>
  <mime-type type="application/x-orv-big-report">
    <glob pattern="R[E]PORT.x" case-sensitive="true"/>
  </mime-type>
  <mime-type type="application/x-orv-low"><glob pattern="*.wt" weight="40"/></mime-type>
  <mime-type type="application/x-orv-high"><glob pattern="*.wt" weight="70"/></mime-type>
  <mime-type type="application/x-orv-first"><glob pattern="*.two"/></mime-type>
  <mime-type type="application/x-orv-second"><glob pattern="*.two"/></mime-type>
  <mime-type type="application/x-orv-dup-a">
    <glob pattern="*.dup"/><glob pattern="*.DUP" case-sensitive="true"/>
  </mime-type>
  <mime-type type="application/x-orv-dup-b"><glob pattern="*.DUP" case-sensitive="true"/></mime-type>
  <mime-type type="application/x-orv-dup-c"><glob pattern="*.DUP" case-sensitive="true"/></mime-type>
  <mime-type type="application/x-orv-cafe"><glob pattern="café"/></mime-type>
  <mime-type type="application/x-orv-e"><glob pattern="*.é"/></mime-type>
  <mime-type type="application/x-orv-many1"><glob pattern="*.many"/></mime-type>
  <mime-type type="application/x-orv-many2"><glob pattern="*.many"/></mime-type>
  <mime-type type="application/x-orv-many3"><glob pattern="*.many"/></mime-type>
  <mime-type type="application/x-orv-many4"><glob pattern="*.many"/></mime-type>
  <mime-type type="application/x-orv-many5"><glob pattern="*.many"/></mime-type>
  <mime-type type="application/x-orv-many6"><glob pattern="*.many"/></mime-type>
  <mime-type type="application/x-orv-many7"><glob pattern="*.many"/></mime-type>
  <mime-type type="application/x-orv-many8"><glob pattern="*.many"/></mime-type>
  <mime-type type="application/x-orv-many9"><glob pattern="*.many"/></mime-type>
  <mime-type type="application/x-orv-many10"><glob pattern="*.many"/></mime-type>
  <mime-type type="application/x-orv-many11"><glob pattern="*.many" weight="90"/></mime-type>
)";

// Types, aliases and parents, with a loop and a type that is its own parent.
constexpr std::string_view hierarchyTypes = R"(
  <mime-type type="application/x-orv-doc">
    <alias type="application/x-orv-old-doc"/>
    <sub-class-of type="application/x-orv-container"/>
    <sub-class-of type="text/x-orv-markup"/>
  </mime-type>
  <mime-type type="application/x-orv-container">
    <sub-class-of type="application/x-orv-old-archive"/>
  </mime-type>
  <mime-type type="application/x-orv-archive">
    <alias type="application/x-orv-old-archive"/>
  </mime-type>
  <mime-type type="text/x-orv-markup"/>
  <mime-type type="application/x-orv-loop-a"><sub-class-of type="application/x-orv-loop-b"/></mime-type>
  <mime-type type="application/x-orv-loop-b"><sub-class-of type="application/x-orv-loop-a"/></mime-type>
  <mime-type type="application/x-orv-self"><sub-class-of type="application/x-orv-self"/></mime-type>
)";

// Magic of every kind. Each value stands at an offset no other rule looks at.
constexpr std::string_view magicTypes = R"(
  <mime-type type="application/x-orv-string">
    <magic priority="50"><match type="string" value="STR" offset="0"/></magic>
  </mime-type>
  <mime-type type="application/x-orv-range">
    <magic priority="50"><match type="string" value="RNG" offset="2:4"/></magic>
  </mime-type>
  <mime-type type="application/x-orv-mask">
    <magic priority="50">
      <match type="string" value="MASK" mask="0xff00ff00" offset="0"/>
    </magic>
  </mime-type>
  <mime-type type="application/x-orv-host16">
    <magic priority="50"><match type="host16" value="0x1234" offset="0"/></magic>
  </mime-type>
  <mime-type type="application/x-orv-host32">
    <magic priority="50"><match type="host32" value="0x01020304" offset="0"/></magic>
  </mime-type>
  <mime-type type="application/x-orv-little16">
    <magic priority="50"><match type="little16" value="0x5678" offset="0"/></magic>
  </mime-type>
  <mime-type type="application/x-orv-big32">
    <magic priority="50"><match type="big32" value="0x0a0b0c0d" offset="0"/></magic>
  </mime-type>
  <mime-type type="application/x-orv-host16-mask">
    <magic priority="50"><match type="host16" value="0x7700" mask="0xff00" offset="0"/></magic>
  </mime-type>
  <mime-type type="application/x-orv-first-masked">
    <magic priority="50"><match type="big16" value="0xa055" mask="0xf0ff" offset="0:4"/></magic>
  </mime-type>
  <mime-type type="application/x-orv-first-ignored">
    <magic priority="50"><match type="big16" value="0x0066" mask="0x00ff" offset="3:4"/></magic>
  </mime-type>
  <mime-type type="application/x-orv-nested">
    <magic priority="50">
      <match type="string" value="PAR" offset="0">
        <match type="string" value="ONE" offset="3"/>
        <match type="string" value="TWO" offset="3">
          <match type="byte" value="0x21" offset="6"/>
        </match>
      </match>
    </magic>
  </mime-type>
  <mime-type type="application/x-orv-low">
    <magic priority="40"><match type="string" value="BOTH" offset="0"/></magic>
  </mime-type>
  <mime-type type="application/x-orv-high">
    <magic priority="60"><match type="string" value="BOTH" offset="0"/></magic>
  </mime-type>
  <mime-type type="application/x-orv-zero">
    <magic priority="0"><match type="string" value="ZERO" offset="0"/></magic>
  </mime-type>
)";

// A second cache over the first two: what merging does.
constexpr std::string_view firstOfTwo = R"(
  <mime-type type="application/x-orv-mine">
    <alias type="application/x-orv-shared"/>
    <sub-class-of type="application/x-orv-parent-1"/>
    <glob pattern="*.both"/>
    <glob pattern="m[i]ne.g"/>
    <magic priority="60"><match type="string" value="SAME" offset="0"/></magic>
  </mime-type>
  <mime-type type="application/x-orv-sensitive"><glob pattern="foo" case-sensitive="true"/></mime-type>
  <mime-type type="application/x-orv-wide">
    <magic priority="50"><match type="string" value="W" offset="0:40"/></magic>
  </mime-type>
)";
// Collides with firstOfTwo on purpose. The alias, the suffix, the full glob and the SAME magic
// come back under another type with equal weight and priority, which leaves the order of the
// caches to decide. x-orv-mine names parent-2 before the parent-1 it shares with the first cache,
// so a merge has both a new parent and a repeat to deal with. The literal foo differs only in its
// case flag.
constexpr std::string_view secondOfTwo = R"(
  <mime-type type="application/x-orv-theirs">
    <alias type="application/x-orv-shared"/>
    <glob pattern="*.both"/>
    <glob pattern="m[i]ne.g"/>
    <magic priority="60"><match type="string" value="SAME" offset="0"/></magic>
  </mime-type>
  <mime-type type="application/x-orv-mine">
    <sub-class-of type="application/x-orv-parent-2"/>
    <sub-class-of type="application/x-orv-parent-1"/>
  </mime-type>
  <mime-type type="application/x-orv-insensitive"><glob pattern="foo"/></mime-type>
  <mime-type type="application/x-orv-later">
    <magic priority="70"><match type="string" value="LATE" offset="0"/></magic>
  </mime-type>
)";

class MimeDatabaseTest : public CompiledCacheTest {};

// An empty list of types means that no glob may match. The lists are compared whole, so their
// order counts as well.
struct NameCase {
    const char* sentence;
    std::string_view name;
    Types types;
};

// The kinds of glob are tried in turn, literals, then suffixes, then full globs, and a kind that
// finds something ends the search. That is why readme gets nothing from *me, and glob.gl nothing
// from g[l]ob.gl. Within the suffixes, the heavier glob goes first and equal weights keep the
// cache's order.
TEST_F(MimeDatabaseTest, FileNamesFindTheirTypesInGlobOrder) {
    const CacheBytes cache = compiledCache(globTypes);
    const MimeDatabase database = databaseOf({&cache});
    // For a.DUP the matches come as dup-a from *.dup, then dup-a, dup-b and dup-c from *.DUP. The
    // second dup-a is a repeat, so the last entry, dup-c, moves into its place, which gives dup-a,
    // dup-c, dup-b. CAFÉ lowercases to cafÉ, which still differs from café in the bytes of its
    // last letter. The length of 9 on the NUL row takes in the .wt after the NUL; a name read that
    // far would get the two types of *.wt instead.
    const std::vector<NameCase> cases = {
        {"A literal matches whatever the case of the name.", "ReadMe", {"text/x-orv-readme"}},
        {"A literal wins over a suffix that also ends the name.", "readme", {"text/x-orv-readme"}},
        {"A case-sensitive literal matches in its own case.", "Makefile", {"text/x-orv-make"}},
        {"A case-sensitive literal does not match in another case.", "makefile", {}},
        {"A suffix matches whatever the case of the name.", "NOTES.ORV", {"application/x-orv"}},
        {"The longest suffix wins.", "a.tar.orv", {"application/x-orv-tar"}},
        {"A shorter suffix still matches where the longer one does not.",
         "a.bar.orv",
         {"application/x-orv"}},
        {"A case-sensitive suffix matches in its own case.", "a.CS", {"application/x-orv-cs"}},
        {"A case-sensitive suffix does not match in another case.", "a.cs", {}},
        {"A case-sensitive suffix adds its type to a case-insensitive one.",
         "a.SX",
         {"application/x-orv-sx", "application/x-orv-big-sx"}},
        {"A suffix wins over a full glob that also matches.", "glob.gl", {"application/x-orv-gl"}},
        {"A full glob matches whatever the case of the name.",
         "REPORT.x",
         {"application/x-orv-report", "application/x-orv-big-report"}},
        {"A case-insensitive full glob alone answers for a lowercase name.",
         "report.x",
         {"application/x-orv-report"}},
        {"A case-sensitive full glob does not match in another case.",
         "Report.x",
         {"application/x-orv-report"}},
        {"The heavier glob comes first.",
         "a.wt",
         {"application/x-orv-high", "application/x-orv-low"}},
        {"Globs of equal weight keep the cache's order.",
         "a.two",
         {"application/x-orv-first", "application/x-orv-second"}},
        {"A type found twice is listed once, and the last type found takes the repeat's place "
         "(GIO's order).",
         "a.DUP",
         {"application/x-orv-dup-a", "application/x-orv-dup-c", "application/x-orv-dup-b"}},
        {"A literal outside ASCII matches byte for byte.", "café", {"application/x-orv-cafe"}},
        {"Only ASCII letters are lowercased, so another case outside ASCII does not match.",
         "CAFÉ",
         {}},
        {"A suffix outside ASCII never matches, as GIO compares the tree's code points with "
         "signed bytes.",
         "a.é",
         {}},
        {"A byte outside ASCII before the suffix does not stop it.",
         "é.orv",
         {"application/x-orv"}},
        {"A name no glob matches has no type.", "nothing.zzz", {}},
        {"A NUL ends the name, as in GIO's C strings.",
         std::string_view("a.orv\0.wt", 9),
         {"application/x-orv"}},
    };
    for (const NameCase& row : cases) {
        SCOPED_TRACE(row.sentence);
        EXPECT_EQ(database.typesForFileName(row.name), row.types);
    }
}

// The cut at ten comes before the sort by weight. Sorting first would put many11, with its weight
// of 90, at the head of the list and push many10 out.
TEST_F(MimeDatabaseTest, NamesMatchAtMostTenTypesInTheTreesOrder) {
    const CacheBytes cache = compiledCache(globTypes);
    const MimeDatabase database = databaseOf({&cache});
    // The expected order is that of the declarations; an alphabetical one would put many10 right
    // after many1.
    Types firstTen;
    for (int i = 1; i <= 10; ++i) {
        firstTen.push_back("application/x-orv-many" + std::to_string(i));
    }
    // The heaviest glob is the eleventh leaf: GIO stops collecting before it.
    EXPECT_EQ(database.typesForFileName("a.many"), firstTen);
}

// Both names go to isSubclass as written here, with their aliases, wildcards and parameters.
struct SubclassCase {
    const char* sentence;
    const char* type;
    const char* base;
    bool derives;
};

// x-orv-doc has the parent x-orv-container, whose own parent is written as x-orv-old-archive, an
// alias. Reaching x-orv-archive from there works only if a parent's name is resolved before it is
// compared or followed. The base needs the same treatment, as the row with an alias for a base
// shows.
TEST_F(MimeDatabaseTest, SubclassesFollowAliasesParentsAndTheImplicitRules) {
    const CacheBytes cache = compiledCache(hierarchyTypes);
    const MimeDatabase database = databaseOf({&cache});
    // The implicit rules hold without any declaration: text/x-orv-anything is in no cache and
    // still derives from text/plain. They also apply to ancestors, as x-orv-doc is an application
    // type and reaches text/plain through text/x-orv-markup. In the loop rows, loop-a leads to
    // loop-b and back, so a search for an unrelated base needs some bound of its own to end, yet
    // the step from loop-b to loop-a must still be found. With ;v=1 the name is a different one,
    // for which the cache holds no parents.
    const std::vector<SubclassCase> cases = {
        {"A type derives from itself.", "application/x-orv-doc", "application/x-orv-doc", true},
        {"A type derives from its parent.", "application/x-orv-doc", "application/x-orv-container",
         true},
        {"A type derives from its parent's parent, named there by an alias.",
         "application/x-orv-doc", "application/x-orv-archive", true},
        {"An alias derives as its type does.", "application/x-orv-old-doc", "text/x-orv-markup",
         true},
        {"A base given as an alias is resolved.", "application/x-orv-container",
         "application/x-orv-old-archive", true},
        {"A parent does not derive from its child.", "application/x-orv-container",
         "application/x-orv-doc", false},
        {"A supertype matches every type of its media type.", "application/x-orv-doc",
         "application/*", true},
        {"A supertype does not match another media type.", "text/x-orv-markup", "image/*", false},
        {"Every text type derives from text/plain.", "text/x-orv-anything", "text/plain", true},
        {"A type derives from text/plain through a text parent.", "application/x-orv-doc",
         "text/plain", true},
        {"A type without a text ancestor does not derive from text/plain.",
         "application/x-orv-container", "text/plain", false},
        {"Everything derives from application/octet-stream.", "image/x-unknown",
         "application/octet-stream", true},
        {"But for inode types.", "inode/directory", "application/octet-stream", false},
        {"Types are compared whole, parameters and all.", "application/x-orv-doc;v=1",
         "application/x-orv-doc", false},
        {"A parent loop ends (GIO overflows its stack here).", "application/x-orv-loop-a",
         "application/x-orv-unrelated", false},
        {"A type in a parent loop still derives from the loop's other type.",
         "application/x-orv-loop-b", "application/x-orv-loop-a", true},
        {"A type that is its own parent derives from nothing else.", "application/x-orv-self",
         "application/x-orv-unrelated", false},
    };
    for (const SubclassCase& row : cases) {
        SCOPED_TRACE(row.sentence);
        EXPECT_EQ(database.isSubclass(row.type, row.base), row.derives);
    }
}

TEST_F(MimeDatabaseTest, AliasesAndParentsOfOneCache) {
    const CacheBytes cache = compiledCache(hierarchyTypes);
    const MimeDatabase database = databaseOf({&cache});
    EXPECT_EQ(database.unalias("application/x-orv-old-doc"), "application/x-orv-doc");
    // A name that is no alias comes back unchanged, known or unknown, so a caller gets a usable
    // name without testing the result.
    EXPECT_EQ(database.unalias("application/x-orv-doc"), "application/x-orv-doc");
    EXPECT_EQ(database.unalias("application/x-orv-unknown"), "application/x-orv-unknown");
    // parentsOf resolves the name it is given, so an alias gets the parents of its type, in the
    // order they are declared.
    EXPECT_EQ(database.parentsOf("application/x-orv-old-doc"),
              (Types{"application/x-orv-container", "text/x-orv-markup"}));
    // The parent itself comes back as the cache writes it, here an alias. Code that walks upwards
    // has to unalias each result.
    EXPECT_EQ(database.parentsOf("application/x-orv-container"),
              (Types{"application/x-orv-old-archive"}));
    EXPECT_EQ(database.parentsOf("text/x-orv-markup"), Types{});
    // aliasesOf takes a list of types and returns a list of answers; front() is the answer for the
    // one type asked about.
    EXPECT_EQ(database.aliasesOf(std::vector<std::string>{"application/x-orv-doc"}).front(),
              Types{"application/x-orv-old-doc"});
    // Unlike parentsOf, it does not resolve its input: an alias has no aliases of its own.
    EXPECT_EQ(database.aliasesOf(std::vector<std::string>{"application/x-orv-old-doc"}).front(),
              Types{});
}

// A row without a type expects that no rule matches. The data may hold NULs, so the rows use the
// sv suffix, which keeps the whole literal; a view made from a plain C string would end at the
// first NUL.
struct SniffCase {
    const char* sentence;
    std::string_view data;
    std::optional<std::string> type;
};

// The rules share one cache and each row is tried against all of them, so the filler around a
// value must not match another rule by accident.
TEST_F(MimeDatabaseTest, MagicMatchesValuesMasksWordsRangesAndChildren) {
    const CacheBytes cache = compiledCache(magicTypes);
    const MimeDatabase database = databaseOf({&cache});
    using namespace std::string_view_literals;
    // RNG at 2:4 may start at 2, 3 or 4. In the row with a lone R at 2, the search fails on the
    // next byte and has to go on to 4. The mask 0xff00ff00 keeps bytes 0 and 2 of MASK, so MxSx
    // matches and NASK fails on its first letter. For 0xa055 under 0xf0ff, a1 00 at 0 passes on
    // its first byte, as a1 & f0 is a0, but not on its second; af 55 at 2 passes on both. The byte
    // 0x21 that completes PARTWO is an exclamation mark.
    const std::vector<SniffCase> cases = {
        {"A string matches at its offset.", "STR\0\0"sv, "application/x-orv-string"},
        {"A string one byte late does not match.", "\0STR\0"sv, std::nullopt},
        {"A range matches at its first offset.", "\0\0RNG\0\0"sv, "application/x-orv-range"},
        {"A range matches at its last offset.", "\0\0\0\0RNG"sv, "application/x-orv-range"},
        {"A range does not match past its end.", "\0\0\0\0\0RNG"sv, std::nullopt},
        {"A range matches past a place that shares only its first byte.", "\0\0R\0RNG\0"sv,
         "application/x-orv-range"},
        {"A mask ignores the bits it clears.", "MxSx"sv, "application/x-orv-mask"},
        {"A mask compares the bits it keeps.", "NASK"sv, std::nullopt},
        {"A mask on the first byte compares its kept bits at each place of a range.",
         "\xa1\0\xaf\x55"sv, "application/x-orv-first-masked"},
        {"A first byte that differs in its kept bits does not match.", "\x0a\x55\0\0"sv,
         std::nullopt},
        {"A mask that clears the first byte matches it whatever it is.", "\0\0\0\0\xee\x66"sv,
         "application/x-orv-first-ignored"},
        {"A host16 word is compared as its big-endian bytes, as GIO's cache matcher does on "
         "x86_64.",
         "\x12\x34\0\0"sv, "application/x-orv-host16"},
        {"A host16 word in this machine's byte order does not match.", "\x34\x12\0\0"sv,
         std::nullopt},
        {"A host32 word is compared as its big-endian bytes too.", "\x01\x02\x03\x04"sv,
         "application/x-orv-host32"},
        {"A host32 word in this machine's byte order does not match.", "\x04\x03\x02\x01"sv,
         std::nullopt},
        {"A little16 word is stored as its little-endian bytes.", "\x78\x56\0\0"sv,
         "application/x-orv-little16"},
        {"A big32 word is stored as its big-endian bytes.", "\x0a\x0b\x0c\x0d"sv,
         "application/x-orv-big32"},
        {"A masked host16 word masks its big-endian bytes.", "\x77\x99\0\0"sv,
         "application/x-orv-host16-mask"},
        {"A parent holds where one of its children holds.", "PARONE\0"sv,
         "application/x-orv-nested"},
        {"A parent with children does not hold alone.", "PARxxx\0"sv, std::nullopt},
        {"A child needs its own child to hold.", "PARTWO\0"sv, std::nullopt},
        {"A grandchild holding completes the chain.", "PARTWO!"sv, "application/x-orv-nested"},
        {"A child does not hold without its parent.", "xxxONE\0"sv, std::nullopt},
        {"Data shorter than the value does not match.", "ST"sv, std::nullopt},
        {"The higher priority wins where two types match.", "BOTH"sv, "application/x-orv-high"},
        {"A match of priority zero never counts.", "ZERO"sv, std::nullopt},
        {"Empty data matches nothing.", ""sv, std::nullopt},
    };
    for (const SniffCase& row : cases) {
        SCOPED_TRACE(row.sentence);
        const auto sniffed = database.sniff(bytesOf(row.data));
        // Rows compare the type alone; the priority that comes with it is checked once, below.
        EXPECT_EQ(sniffed ? std::optional{sniffed->type} : std::nullopt, row.type);
    }
    // BOTH matches x-orv-low at 40 and x-orv-high at 60, so the result must carry the priority of
    // the winner.
    const auto high = database.sniff(bytesOf("BOTH"));
    ASSERT_TRUE(high);
    EXPECT_EQ(high->priority, 60U);
    // Start 2, plus 3 places to start, plus 3 bytes of value makes 8, one more than the 7 bytes
    // that RNG at 4 takes up.
    EXPECT_EQ(database.maxExtent(), 8U) << "what update-mime-database writes for RNG at 2:4";
}

// How caches combine depends on the lookup. For an alias or a literal, the first cache that has
// the name decides; parents, suffixes and full globs are gathered from both caches, earlier cache
// first; magic goes by priority, and by cache order on a tie.
TEST_F(MimeDatabaseTest, SeveralCachesMergeAsGioMergesThem) {
    const CacheBytes first = compiledCache(firstOfTwo);
    const CacheBytes second = compiledCache(secondOfTwo);
    const MimeDatabase database = databaseOf({&first, &second});

    EXPECT_EQ(database.unalias("application/x-orv-shared"), "application/x-orv-mine");
    EXPECT_EQ(database.aliasesOf(std::vector<std::string>{"application/x-orv-mine"}).front(),
              Types{"application/x-orv-shared"});
    // The second cache does declare this alias for x-orv-theirs, but unalias gives the name to
    // x-orv-mine, and listing it here would contradict that.
    EXPECT_EQ(database.aliasesOf(std::vector<std::string>{"application/x-orv-theirs"}).front(),
              Types{})
        << "the earlier cache gives the name to another type";
    // The first cache gives parent-1, the second parent-2 and then parent-1 again. The repeat is
    // dropped and the first mention keeps its place.
    EXPECT_EQ(database.parentsOf("application/x-orv-shared"),
              (Types{"application/x-orv-parent-1", "application/x-orv-parent-2"}));
    // Only the second cache names parent-2, so the walk upwards has to use the merged parents.
    EXPECT_TRUE(database.isSubclass("application/x-orv-mine", "application/x-orv-parent-2"));

    // FOO meets the foo of the first cache, which is case-sensitive and so does not match, but the
    // search stops there and never gets to the second cache's foo. With the caches reversed,
    // below, the same name does find a type.
    const std::vector<NameCase> names = {
        {"Suffixes of every cache are listed, the earlier cache's first.",
         "a.both",
         {"application/x-orv-mine", "application/x-orv-theirs"}},
        {"Full globs of every cache are listed, the earlier cache's first.",
         "mine.g",
         {"application/x-orv-mine", "application/x-orv-theirs"}},
        {"The first cache holding a literal decides.", "foo", {"application/x-orv-sensitive"}},
        {"A case-sensitive literal of an earlier cache hides a later cache's case-insensitive "
         "one (GIO's answer).",
         "FOO",
         {}},
    };
    for (const NameCase& row : names) {
        SCOPED_TRACE(row.sentence);
        EXPECT_EQ(database.typesForFileName(row.name), row.types);
    }

    const auto same = database.sniff(bytesOf("SAME"));
    ASSERT_TRUE(same);
    EXPECT_EQ(same->type, "application/x-orv-mine") << "a tie goes to the earlier cache";
    const auto late = database.sniff(bytesOf("LATE"));
    ASSERT_TRUE(late);
    EXPECT_EQ(late->type, "application/x-orv-later") << "a later cache's higher priority wins";
    // W at 0:40 gives 0 + 41 + 1 = 42 in the first cache, while the four-letter values at 0 in the
    // second give 5.
    EXPECT_EQ(database.maxExtent(), 42U) << "the largest extent of the caches";

    // The same bytes in the other order. The alias, the order of the parents and the answer for
    // FOO all change, so the position in the list decides and not the content.
    const MimeDatabase reversed = databaseOf({&second, &first});
    EXPECT_EQ(reversed.unalias("application/x-orv-shared"), "application/x-orv-theirs");
    EXPECT_EQ(reversed.parentsOf("application/x-orv-mine"),
              (Types{"application/x-orv-parent-2", "application/x-orv-parent-1"}));
    EXPECT_EQ(reversed.typesForFileName("FOO"), Types{"application/x-orv-insensitive"});
}

// Directories are given in order of precedence, and the cache of each is looked for at
// mime/mime.cache below it. The three that yield no cache sit between the two good ones, so a load
// that stopped at a bad one would lose the system cache.
TEST_F(MimeDatabaseTest, LoadMapsEachDataDirectoryInOrderAndSkipsWhatIsNoCache) {
    const testing::TempTree tree;
    const CacheBytes first = compiledCache(firstOfTwo);
    const CacheBytes second = compiledCache(secondOfTwo);
    // Compiled caches hold NULs, so the view is given the size instead of being left to look for
    // an end.
    const auto writeCache = [&](std::string_view dir, const CacheBytes& bytes) {
        tree.write(std::string(dir) + "/mime/mime.cache",
                   std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    };
    writeCache("home", first);
    // At 23 bytes this is shorter than the header, so it is refused before its content matters.
    writeCache("garbage", bytesOf(std::string_view("MIME-Magic\0\n not a cache", 23)));
    // Something does exist at the cache's path here, but it is a directory, so a test for
    // existence would not be enough to skip it.
    tree.mkdir("folder/mime/mime.cache");
    writeCache("system", second);

    const MimeDatabase database =
        MimeDatabase::load({tree.path("home"), tree.path("missing"), tree.path("garbage"),
                            tree.path("folder"), tree.path("system")});
    EXPECT_EQ(database.unalias("application/x-orv-shared"), "application/x-orv-mine");
    EXPECT_EQ(database.parentsOf("application/x-orv-mine"),
              (Types{"application/x-orv-parent-1", "application/x-orv-parent-2"}));
    // Only the system cache has the LATE rule, so a match proves that the last directory was
    // loaded.
    EXPECT_TRUE(database.sniff(bytesOf("LATE")));

    // With no cache at all the lookups still work and give neutral answers: no types, the name
    // itself, no match and an extent of 0.
    const MimeDatabase empty = MimeDatabase::load({tree.path("missing")});
    EXPECT_EQ(empty.typesForFileName("a.both"), Types{});
    EXPECT_EQ(empty.unalias("application/x-orv-shared"), "application/x-orv-shared");
    EXPECT_FALSE(empty.sniff(bytesOf("SAME")));
    EXPECT_EQ(empty.maxExtent(), 0U);
}

} // namespace
} // namespace orvane::xdg
