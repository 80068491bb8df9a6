/*
 * Ranks the applications for a type under Plasma 5 and Plasma 6 rules, over a small MIME database
 * held in maps. Each row of rankCases gives services, the texts of mimeapps.list files and the two
 * listings expected. The function ranked turns a row into a KdeRegistry, parses its lists with
 * readMimeAppsList, calls rankOffers and returns the bare names in order. The text of IDs and
 * claimed types is kept in static sets, which only grow, so references to it stay good for the
 * whole run. The last test checks fallbackParent alone, which the type graph here also uses.
 */
#include "platform/ascii.h"
#include "platform/xdg/kde_offers.h"

#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace orvane::xdg {
namespace {

using Ids = std::vector<std::string>;

// A small MIME database: each known type with its parents as the database gives them, and
// aliases.
const std::map<std::string, Ids> parentsOf = {
    {"text/plain", {}},
    {"text/x-csrc", {"text/plain"}},
    {"text/x-chdr", {"text/x-csrc"}},
    {"text/x-loose", {}},
    {"application/octet-stream", {}},
    {"image/png", {}},
    {"application/xml", {"text/plain"}},
    {"image/svg+xml", {"application/xml"}},
    {"inode/directory", {}},
    {"x-scheme-handler/sftp", {}},
    {"audio/AMR", {}},
};
// Runs from alias to canonical name; the graph below searches it the other way round.
const std::map<std::string, std::string> aliases = {{"text/x-c", "text/x-csrc"},
                                                    {"application/x-xml", "application/xml"}};

const KdeTypeGraph graph{
    .aliases =
        [](const Ids& types) {
            // The answer runs parallel to the question: one entry for each type asked about, in
            // the same order, and an empty one where a type has no alias. Asking for text/plain
            // and text/x-csrc gives {} and {text/x-c}. Leaving out the empty entries would shift
            // the later ones onto the wrong types.
            std::vector<Ids> out;
            for (const std::string& type : types) {
                Ids names;
                for (const auto& [alias, canonical] : aliases) {
                    if (canonical == type) {
                        names.push_back(alias);
                    }
                }
                out.push_back(names);
            }
            return out;
        },
    .parents =
        [](const std::string& type) {
            const auto found = parentsOf.find(type);
            // A type the database does not know is treated like one without parents.
            Ids parents = found == parentsOf.end() ? Ids{} : found->second;
            if (parents.empty()) {
                // The fallback applies only where the database names no parent. So text/x-loose
                // gets text/plain, image/png gets application/octet-stream, and inode/directory
                // still has none, while text/x-csrc keeps just the parent it was given.
                if (std::optional<std::string> fallback = fallbackParent(type)) {
                    parents.push_back(*fallback);
                }
            }
            return parents;
        },
};

// A service as a desktop file would give it: "a" is a.desktop.
struct Service {
    // Without the suffix: ranked adds ".desktop" to make the ID and cuts it off again from the
    // result.
    std::string name;
    std::vector<ServiceTypeClaim> claims;
    // The rows set these three flags by position, so their order matters: {"nodefault",
    // claims(...), true, false} is shown but has AllowDefault=false.
    bool shown = true;
    bool allowDefault = true;
    bool application = true;
};

struct List {
    std::string text;
    // When true, only the defaults of the list are expected to count; what it adds or removes is
    // ignored.
    bool desktopSpecific = false;
};

struct RankCase {
    // The sentence names the rule under test, and caseName makes the test's name from it.
    std::string name;
    std::string type;
    // Rows give these in an order that differs from the expected one where ordering is the point,
    // so that a ranking which merely kept the input order would fail.
    std::vector<Service> services;
    // Lowest priority first.
    std::vector<List> lists;
    // The listing under Plasma 5, then under Plasma 6.
    Ids five;
    Ids six;
};

// Lets gtest print the row's sentence when a test fails, instead of the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const RankCase& c) {
    return out << c.name;
}

Ids ranked(const RankCase& c, KServiceGeneration generation) {
    KdeRegistry registry;
    for (const Service& service : c.services) {
        // A set never moves its strings when it grows, and this one outlives each registry, so an
        // ID taken from it stays valid. Rows that use the same service name share one string.
        static std::set<std::string, std::less<>> ids;
        registry.services.push_back(KdeService{.id = *ids.insert(service.name + ".desktop").first,
                                               .claims = service.claims,
                                               .shown = service.shown,
                                               .allowDefault = service.allowDefault,
                                               .application = service.application});
    }
    // The names the list reader is to look for. Both spellings of a mixed-case type are needed:
    // one row removes an application under audio/amr while the database has audio/AMR.
    platform::NameSet wanted;
    for (const auto& [type, parents] : parentsOf) {
        wanted.insert(type);
        wanted.insert(platform::asciiLowercase(type));
    }
    // Keys may be written with an alias, as in the row that adds b.desktop under
    // application/x-xml, so the aliases must be looked for too.
    for (const auto& [alias, type] : aliases) {
        wanted.insert(alias);
    }
    // The row's order is kept, so a later list has the higher priority: a user's Added line in the
    // second list beats a Default in the first.
    for (std::size_t i = 0; i < c.lists.size(); ++i) {
        // Each list gets a fresh budget, so what one list uses up is not missing for the next.
        IdBudget budget{1000, 1U << 20};
        std::optional<MimeAppsList> groups =
            readMimeAppsList(c.lists[i].text, ListKind::KdeMimeApps, wanted, budget);
        // This has to be EXPECT: the ASSERT macros return without a value, which a function
        // returning Ids cannot do. After a failure the row goes on with an empty list.
        EXPECT_TRUE(groups) << c.lists[i].text;
        registry.lists.push_back(KdeListFile{"list" + std::to_string(i), c.lists[i].desktopSpecific,
                                             groups.value_or(MimeAppsList{})});
    }
    const std::vector<KdeService>& services = registry.services;
    // Gives the position in registry.services, the same number that an offer carries in its
    // service field. The lambda refers to the vector inside this registry, so the registry must
    // stay where it is until the ranking is done.
    registry.serviceOf = [&services](std::string_view id) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < services.size(); ++i) {
            if (services[i].id == id) {
                return i;
            }
        }
        // An ID without a service must take up no rank. In the line
        // "gone.desktop;x.desktop;b.desktop;" b then gets 1000 and beats the preference 999 of a
        // under Plasma 5. If the two unknown IDs counted, b would get 998 and lose.
        return std::nullopt;
    };
    Ids names;
    for (const KdeOffer& offer : rankOffers(c.type, registry, graph, generation)) {
        const std::string_view id = registry.services[offer.service].id;
        // Each ID was built with this suffix above, so the subtraction cannot go below zero.
        names.emplace_back(id.substr(0, id.size() - std::string_view(".desktop").size()));
    }
    return names;
}

// The claims name copies of the types that outlive them, as a query's set of names does.
std::vector<ServiceTypeClaim> claims(const Ids& types, int preference = 1) {
    // Local to the function so that it exists at the first call, which comes while rankCases is
    // being initialised, before main runs.
    static std::set<std::string, std::less<>> names;
    std::vector<ServiceTypeClaim> out;
    for (const std::string& type : types) {
        out.push_back(ServiceTypeClaim{*names.insert(type).first, preference});
    }
    // Added last to mark the service as an application, with the same preference as the types. The
    // row for p7num writes its claims by hand because it needs two different numbers: 7 for
    // text/plain and 1 for Application.
    out.push_back(ServiceTypeClaim{"Application", preference});
    return out;
}

// Each rule of the ranking, shown on the fewest services that show it, under both Plasmas.
const RankCase rankCases[] = {
    {"an application of the type itself comes before one of its parent",
     "text/x-csrc",
     {{"a", claims({"text/plain"})}, {"b", claims({"text/x-csrc"})}},
     {},
     {"b", "a"},
     {"b", "a"}},
    {"equal offers are ordered by desktop-file ID byte by byte",
     "text/plain",
     {{"b", claims({"text/plain"})}, {"a", claims({"text/plain"})}, {"C", claims({"text/plain"})}},
     {},
     {"C", "a", "b"},
     {"C", "a", "b"}},
    {"a type is skipped where the application also names a type it derives from",
     "text/x-csrc",
     {{"both", claims({"text/x-csrc", "text/plain"}, 9)}, {"c", claims({"text/x-csrc"})}},
     {},
     {"c", "both"},
     {"c", "both"}},
    {"naming application/octet-stream cancels every type that is not text or inode",
     "image/png",
     {{"octet", claims({"image/png", "application/octet-stream"}, 5)},
      {"png", claims({"image/png"})}},
     {},
     {"png", "octet"},
     {"png", "octet"}},
    {"an alias in MimeType offers the application for the canonical type",
     "text/x-csrc",
     {{"c", claims({"text/x-c"})}},
     {},
     {"c"},
     {"c"}},
    {"an alias does not cancel the type it names",
     "text/x-csrc",
     {{"c", claims({"text/x-c", "text/x-csrc"})}, {"p", claims({"text/plain"})}},
     {},
     {"c", "p"},
     {"c", "p"}},
    {"a text type without parents takes text/plain's applications",
     "text/x-loose",
     {{"p", claims({"text/plain"})}, {"o", claims({"application/octet-stream"})}},
     {},
     {"p", "o"},
     {"p", "o"}},
    {"a scheme handler's type is not skipped where the application names octet-stream",
     "x-scheme-handler/sftp",
     {{"both", claims({"x-scheme-handler/sftp", "application/octet-stream"})},
      {"octet", claims({"application/octet-stream"}, 5)}},
     {},
     {"both", "octet"},
     {"both", "octet"}},
    {"an inode type takes no fallback parent",
     "inode/directory",
     {{"o", claims({"application/octet-stream"})}, {"d", claims({"inode/directory"})}},
     {},
     {"d"},
     {"d"}},
    {"Plasma 5 ranks by preference, the number after a type first; Plasma 6 has none",
     "text/plain",
     {{"p1", claims({"text/plain"})},
      {"p5", claims({"text/plain"}, 5)},
      {"p7num", {{"text/plain", 7}, {"Application", 1}}},
      {"pneg", claims({"text/plain"}, -2)}},
     {},
     {"p7num", "p5", "p1", "pneg"},
     {"p1", "p5", "p7num", "pneg"}},
    {"Plasma 5 puts AllowDefault=false after every other offer of its level; Plasma 6 does not",
     "text/plain",
     {{"a", claims({"text/plain"})}, {"nodefault", claims({"text/plain"}, 9), true, false}},
     {},
     {"a", "nodefault"},
     {"a", "nodefault"}},
    {"AllowDefault=false outranks nothing even where a list prefers it",
     "text/plain",
     {{"a", claims({"text/plain"})}, {"nodefault", claims({"text/plain"}), true, false}},
     {{"[Default Applications]\ntext/plain=nodefault.desktop\n"}},
     {"a", "nodefault"},
     {"nodefault", "a"}},
    {"an application not shown in the session offers nothing of its own",
     "text/plain",
     {{"a", claims({"text/plain"})}, {"gnomeonly", claims({"text/plain"}), false}},
     {},
     {"a"},
     {"a"}},
    {"a list still adds an application not shown in the session",
     "text/plain",
     {{"a", claims({"text/plain"})}, {"gnomeonly", claims({"text/plain"}), false}},
     {{"[Added Associations]\ntext/plain=gnomeonly.desktop\n"}},
     {"gnomeonly", "a"},
     {"gnomeonly", "a"}},
    {"Added lines rank from 1000 down, so the first ID of a line leads",
     "text/plain",
     {{"a", claims({"text/plain"})}, {"b", claims({"text/plain"})}, {"c", claims({"text/plain"})}},
     {{"[Added Associations]\ntext/plain=c.desktop;b.desktop;\n"}},
     {"c", "b", "a"},
     {"c", "b", "a"}},
    {"an unknown ID in a line takes no slot",
     "text/plain",
     {{"a", claims({"text/plain"}, 999)}, {"b", claims({"text/plain"})}},
     {{"[Added Associations]\ntext/plain=gone.desktop;x.desktop;b.desktop;\n"}},
     {"b", "a"},
     {"b", "a"}},
    {"a Default of a list outranks what the same list adds",
     "text/plain",
     {{"a", claims({"text/plain"})}, {"b", claims({"text/plain"})}},
     {{"[Added Associations]\ntext/plain=a.desktop;\n[Default "
       "Applications]\ntext/plain=b.desktop\n"}},
     {"b", "a"},
     {"b", "a"}},
    {"a user's Added line beats a system Default",
     "text/plain",
     {{"a", claims({"text/plain"})}, {"b", claims({"text/plain"})}},
     {{"[Default Applications]\ntext/plain=b.desktop\n"},
      {"[Added Associations]\ntext/plain=a.desktop;\n"}},
     {"a", "b"},
     {"a", "b"}},
    {"a desktop-specific list gives only its defaults",
     "text/plain",
     {{"a", claims({"text/plain"})}, {"b", claims({"text/plain"})}, {"c", claims({"text/plain"})}},
     {{"[Added Associations]\ntext/plain=c.desktop;\n[Removed "
       "Associations]\ntext/plain=a.desktop;\n"
       "[Default Applications]\ntext/plain=b.desktop\n",
       true}},
     {"b", "a", "c"},
     {"b", "a", "c"}},
    {"the KDE Service groups of mimeapps.list add and remove as the others do",
     "text/plain",
     {{"a", claims({"text/plain"})}, {"b", claims({"text/plain"})}},
     {{"[Added KDE Service Associations]\ntext/plain=b.desktop;\n"
       "[Removed KDE Service Associations]\ntext/plain=a.desktop;\n"}},
     {"b"},
     {"b"}},
    {"a removal counts by its key as written, not through an alias",
     "text/x-csrc",
     {{"c", claims({"text/x-csrc"})}},
     {{"[Removed Associations]\ntext/x-c=c.desktop;\n"}},
     {"c"},
     {"c"}},
    {"a later list's Added undoes an earlier removal",
     "text/plain",
     {{"a", claims({"text/plain"})}, {"b", claims({"text/plain"})}},
     {{"[Removed Associations]\ntext/plain=a.desktop;\n"},
      {"[Added Associations]\ntext/plain=a.desktop;\n"}},
     {"a", "b"},
     {"a", "b"}},
    {"an Added key is read through its alias",
     "application/xml",
     {{"a", claims({"application/xml"})}, {"b", claims({"application/xml"})}},
     {{"[Added Associations]\napplication/x-xml=b.desktop;\n"}},
     {"b", "a"},
     {"b", "a"}},
    {"a child takes its parent's whole list, the parent's list weights included",
     "text/x-csrc",
     {{"a", claims({"text/plain"})}, {"b", claims({"text/plain"})}, {"c", claims({"text/x-csrc"})}},
     {{"[Default Applications]\ntext/plain=b.desktop\n"}},
     {"c", "b", "a"},
     {"c", "b", "a"}},
    {"a parent's Default lifts an application the child lists itself",
     "text/x-csrc",
     {{"a", claims({"text/x-csrc"})}, {"d", claims({"text/x-csrc"})}},
     {{"[Default Applications]\ntext/plain=d.desktop\n"}},
     {"d", "a"},
     {"d", "a"}},
    {"what is removed for a child is not inherited by it, nor by its own child",
     "text/x-chdr",
     {{"a", claims({"text/plain"})}, {"rb", claims({"text/plain", "text/x-chdr"})}},
     {{"[Removed Associations]\ntext/x-csrc=rb.desktop;\n"}},
     {"a"},
     {"a"}},
    {"Plasma 5 ranks all inherited offers on one level; Plasma 6 puts a grandparent's after a "
     "parent's",
     "text/x-chdr",
     {{"base", claims({"text/plain"}, 50)}, {"child", claims({"text/x-csrc"})}},
     {},
     {"base", "child"},
     {"child", "base"}},
    {"Plasma 5 lists only services of the type Application; Plasma 6 every service",
     "text/plain",
     {{"app", claims({"text/plain"})}, {"service", {{"text/plain", 1}}, true, true, false}},
     {},
     {"app"},
     {"app", "service"}},
    {"a mixed-case type counts a removal under its lower-case name too",
     "audio/AMR",
     {{"a", claims({"audio/AMR"})}, {"b", claims({"audio/AMR"})}},
     {{"[Removed Associations]\naudio/amr=a.desktop;\n"}},
     {"b"},
     {"b"}},
    {"a mixed-case type takes its fallback parent's applications after its own, each once",
     "audio/AMR",
     {{"a", claims({"audio/AMR", "image/png"})}, {"o", claims({"application/octet-stream"})}},
     {},
     {"a", "o"},
     {"a", "o"}},
};

class KdeRanking : public ::testing::TestWithParam<RankCase> {};

TEST_P(KdeRanking, GivesPlasmaFivesOrder) {
    // Preference decides within a level here: 7, 5, 1 and -2 give p7num, p5, p1, pneg. All
    // inherited offers share one level, so for text/x-chdr the grandparent's application with
    // preference 50 comes before the parent's with 1.
    EXPECT_EQ(ranked(GetParam(), KServiceGeneration::Five), GetParam().five);
}

TEST_P(KdeRanking, GivesPlasmaSixsOrder) {
    // Preferences do not count here, so the same four services come in the order of their IDs: p1,
    // p5, p7num, pneg. Distance does count: the application of text/x-csrc comes before the one of
    // text/plain, whatever its number.
    EXPECT_EQ(ranked(GetParam(), KServiceGeneration::Six), GetParam().six);
}

// gtest takes only letters, digits and underscores in a test's name, so the spaces and signs of
// the sentence are dropped and the letter after each gap is raised. "an alias does not cancel the
// type it names" becomes AnAliasDoesNotCancelTheTypeItNames.
std::string caseName(const ::testing::TestParamInfo<RankCase>& info) {
    std::string name;
    bool upper = true;
    for (const char c : info.param.name) {
        // The cast matters: isalnum and toupper are undefined for negative values, which a plain
        // char can have.
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        } else {
            upper = true;
        }
    }
    // Names must also be unique after the cut, so two sentences may not share their first 90
    // letters and digits.
    return name.substr(0, 90);
}

INSTANTIATE_TEST_SUITE_P(Rules, KdeRanking, ::testing::ValuesIn(rankCases), caseName);

TEST(KdeFallbackParent, FollowsQtsGroups) {
    // The first four checks follow the chain upwards: text/html leads to text/plain, that to
    // application/octet-stream, and there it ends, so a climb through the fallbacks comes to a
    // stop.
    EXPECT_EQ(fallbackParent("text/html"), "text/plain");
    EXPECT_EQ(fallbackParent("text/plain"), "application/octet-stream");
    EXPECT_EQ(fallbackParent("image/png"), "application/octet-stream");
    EXPECT_EQ(fallbackParent("application/octet-stream"), std::nullopt);
    // These groups have no fallback, which is why the row for inode/directory lists d and not the
    // application for application/octet-stream.
    for (const char* none : {"inode/directory", "all/all", "fonts/package", "print/x", "uri/x"}) {
        EXPECT_EQ(fallbackParent(none), std::nullopt) << none;
    }
}

} // namespace
} // namespace orvane::xdg
