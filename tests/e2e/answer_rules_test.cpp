#include "tests/support/end_to_end.h"
#include "tests/support/fixture_tools.h"
#include "tests/support/listing.h"
#include "tests/support/process.h"
#include "tests/support/xdg_tree.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orvane::testing {
namespace {

// Three editors that each rule set ranks apart: GIO the user's folder first, KDE's registry by
// desktop-file ID, Plasma 5 by InitialPreference before that.
class EndToEndAnswerRules : public EndToEndTest {
  protected:
    void buildTree() override {
        user = xdg.addApplication(xdg.dataHome, "z-user.desktop", "User", "text/plain;");
        system = xdg.addApplication(xdg.systemData, "a-system.desktop", "System", "text/plain;");
        preferred = xdg.writeDesktopFile(xdg.systemData, "m-preferred.desktop",
                                         "[Desktop Entry]\nType=Application\nName=Preferred\n"
                                         "Exec=app %f\nMimeType=text/plain;\n"
                                         "InitialPreference=9\n");
        xdg.indexApplications();
        file = xdg.tree.write("notes.txt", "some notes\n");
    }

    std::string user;
    std::string system;
    std::string preferred;
    std::string file;
};

TEST_F(EndToEndAnswerRules, AValueThatNamesNoRulesIsRefusedBeforeAnythingIsRead) {
    for (const char* value : {"kde", "GIO", "kde5 ", "plasma"}) {
        environment["ORVANE_RULES"] = value;
        const RunResult result = orvane({file});
        EXPECT_EQ(result.exitStatus, 1) << result;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "ORVANE_RULES is \"" + std::string(value) +
                                  "\", which names no rules: set it to gio, kde5 or kde6, or leave "
                                  "it empty to follow the session.\n");
    }
}

TEST_F(EndToEndAnswerRules, TheRefusalComesEvenForAFileThatIsNotThere) {
    environment["ORVANE_RULES"] = "x";
    const RunResult result = orvane({xdg.tree.path("missing.txt")});
    EXPECT_EQ(result.exitStatus, 1) << result;
}

struct Session {
    const char* name;
    std::vector<std::pair<std::string, std::string>> variables;
    const char* rules;
};

TEST_F(EndToEndAnswerRules, TheSessionOrTheVariableChoosesTheRules) {
    const std::map<std::string, std::string> answers = {
        {"gio", listing({{user, "User"}, {system, "System"}, {preferred, "Preferred"}})},
        {"kde5", listing({{preferred, "Preferred"}, {system, "System"}, {user, "User"}})},
        {"kde6", listing({{system, "System"}, {preferred, "Preferred"}, {user, "User"}})},
    };
    const Session sessions[] = {
        {"no session is GIO's", {}, "gio"},
        {"a GNOME session is GIO's", {{"XDG_CURRENT_DESKTOP", "GNOME"}}, "gio"},
        {"KDE as one element of several is KDE's", {{"XDG_CURRENT_DESKTOP", "ubuntu:KDE"}}, "kde6"},
        {"the name is compared case-sensitively", {{"XDG_CURRENT_DESKTOP", "kde"}}, "gio"},
        {"KDE_SESSION_VERSION=5 is Plasma 5",
         {{"XDG_CURRENT_DESKTOP", "KDE"}, {"KDE_SESSION_VERSION", "5"}},
         "kde5"},
        {"another KDE_SESSION_VERSION is Plasma 6",
         {{"XDG_CURRENT_DESKTOP", "KDE"}, {"KDE_SESSION_VERSION", "6"}},
         "kde6"},
        {"ORVANE_RULES=gio wins over a KDE session",
         {{"XDG_CURRENT_DESKTOP", "KDE"}, {"ORVANE_RULES", "gio"}},
         "gio"},
        {"ORVANE_RULES=kde5 wins over a GNOME session",
         {{"XDG_CURRENT_DESKTOP", "GNOME"}, {"ORVANE_RULES", "kde5"}},
         "kde5"},
        {"ORVANE_RULES=kde6 needs no session", {{"ORVANE_RULES", "kde6"}}, "kde6"},
        {"an empty ORVANE_RULES follows the session",
         {{"XDG_CURRENT_DESKTOP", "KDE"}, {"KDE_SESSION_VERSION", "5"}, {"ORVANE_RULES", ""}},
         "kde5"},
    };
    const Environment ground = environment;
    for (const Session& session : sessions) {
        environment = ground;
        for (const auto& [name, value] : session.variables) {
            environment[name] = value;
        }
        const RunResult result = orvane({file});
        EXPECT_EQ(result.exitStatus, 0) << session.name << "\n" << result;
        EXPECT_EQ(result.out, answers.at(session.rules)) << session.name;
    }
}

TEST_F(EndToEndAnswerRules, TheAccountNamesTheRulesAndEachApplicationsSortKey) {
    environment["XDG_CURRENT_DESKTOP"] = "KDE";
    environment["KDE_SESSION_VERSION"] = "5";
    const RunResult quiet = orvane({file});
    environment["ORVANE_EXPLAIN"] = "1";
    const RunResult told = orvane({file});
    EXPECT_EQ(told.exitStatus, 0) << told;
    EXPECT_EQ(told.out, quiet.out);
    for (const std::string& line : {
             std::string(
                 "rules: kde5, as XDG_CURRENT_DESKTOP names KDE and KDE_SESSION_VERSION is 5"),
             "default: \"m-preferred.desktop\": \"" + preferred +
                 "\" (direct, preference 9 from its MimeType; no tie)",
             "listed: \"a-system.desktop\": \"" + system +
                 "\" (direct, preference 1 from its MimeType; ties with 1 other, first put in the "
                 "desktop files' own offers, by desktop-file ID)",
             std::string("listing: 3 applications"),
         }) {
        EXPECT_NE(told.err.find(line + "\n"), std::string::npos) << line << "\n" << told.err;
    }
    environment["ORVANE_RULES"] = "gio";
    EXPECT_NE(orvane({file}).err.find("rules: gio, as ORVANE_RULES is gio\n"), std::string::npos);
}

// What Plasma 6's registry changed, as kservice-6.28's source reads (it cannot run here): each
// row gives one tree, and the listing under Plasma 5's rules and under Plasma 6's.
struct GenerationCase {
    const char* sentence;
    // Builds the tree and returns the file to ask about.
    std::string (*build)(XdgTree& xdg);
    std::vector<std::string> five;
    std::vector<std::string> six;
};

std::string entry(std::string_view lines) {
    return "[Desktop Entry]\nType=Application\n" + std::string(lines);
}

const GenerationCase generationCases[] = {
    {"InitialPreference and a type's own number rank only under Plasma 5",
     [](XdgTree& xdg) {
         xdg.writeDesktopFile(xdg.systemData, "a.desktop",
                              entry("Name=a\nExec=app %f\nMimeType=text/plain;\n"));
         xdg.writeDesktopFile(
             xdg.systemData, "b.desktop",
             entry("Name=b\nExec=app %f\nMimeType=text/plain;\nInitialPreference=5\n"));
         xdg.writeDesktopFile(xdg.systemData, "c.desktop",
                              entry("Name=c\nExec=app %f\nMimeType=text/plain;9;\n"));
         return xdg.tree.write("notes.txt", "notes\n");
     },
     {"c", "b", "a"},
     {"a", "b", "c"}},
    {"a grandparent's applications rank after a parent's only under Plasma 6",
     [](XdgTree& xdg) {
         xdg.compileMime(mimePackage(commonMimeTypes() +
                                     R"(<mime-type type="text/x-parent">
    <sub-class-of type="text/plain"/></mime-type>
  <mime-type type="text/x-child"><sub-class-of type="text/x-parent"/>
    <glob pattern="*.child"/></mime-type>)"));
         xdg.writeDesktopFile(
             xdg.systemData, "grand.desktop",
             entry("Name=grand\nExec=app %f\nMimeType=text/plain;\nInitialPreference=5\n"));
         xdg.writeDesktopFile(xdg.systemData, "parent.desktop",
                              entry("Name=parent\nExec=app %f\nMimeType=text/x-parent;\n"));
         return xdg.tree.write("file.child", "child\n");
     },
     {"grand", "parent"},
     {"parent", "grand"}},
    {"AllowDefault=false ranks an application last only under Plasma 5",
     [](XdgTree& xdg) {
         xdg.writeDesktopFile(
             xdg.systemData, "a.desktop",
             entry("Name=a\nExec=app %f\nMimeType=text/plain;\nAllowDefault=false\n"));
         xdg.writeDesktopFile(xdg.systemData, "b.desktop",
                              entry("Name=b\nExec=app %f\nMimeType=text/plain;\n"));
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Default Applications]\ntext/plain=a.desktop\n");
         return xdg.tree.write("notes.txt", "notes\n");
     },
     {"b", "a"},
     {"a", "b"}},
    {"a service that does not name Application is listed only under Plasma 6",
     [](XdgTree& xdg) {
         xdg.writeDesktopFile(xdg.systemData, "a.desktop",
                              entry("Name=a\nExec=app %f\nMimeType=text/plain;\n"));
         xdg.writeDesktopFile(xdg.systemData, "service.desktop",
                              "[Desktop Entry]\nType=Service\nName=service\nExec=app %f\n"
                              "MimeType=text/plain;\n");
         return xdg.tree.write("notes.txt", "notes\n");
     },
     {"a"},
     {"a", "service"}},
    {"an application without Exec is listed only under Plasma 6",
     [](XdgTree& xdg) {
         xdg.writeDesktopFile(xdg.systemData, "a.desktop",
                              entry("Name=a\nExec=app %f\nMimeType=text/plain;\n"));
         xdg.writeDesktopFile(xdg.systemData, "noexec.desktop",
                              entry("Name=noexec\nMimeType=text/plain;\n"));
         return xdg.tree.write("notes.txt", "notes\n");
     },
     {"a"},
     {"a", "noexec"}},
};

class EndToEndGenerations : public EndToEndTest {};

TEST_F(EndToEndGenerations, PlasmaSixChangesWhatItsSourceChanged) {
    const Environment ground = environment;
    for (const GenerationCase& c : generationCases) {
        XdgTree tree;
        tree.compileMime();
        const std::string file = c.build(tree);
        tree.indexApplications();
        for (const char* rules : {"kde5", "kde6"}) {
            environment = tree.environment();
            environment["ORVANE_RULES"] = rules;
            const RunResult result = orvane({file});
            std::vector<std::string> names;
            if (const std::optional<std::vector<Listed>> listed = readListing(result.out)) {
                for (const Listed& each : *listed) {
                    names.push_back(each.name);
                }
            }
            EXPECT_EQ(names, std::string(rules) == "kde5" ? c.five : c.six)
                << c.sentence << " (" << rules << ")\n"
                << result;
        }
    }
    environment = ground;
}

} // namespace
} // namespace orvane::testing
