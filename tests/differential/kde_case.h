#pragma once

#include "tests/support/end_to_end.h"
#include "tests/support/kservice_tree.h"
#include "tests/support/process.h"
#include "tests/support/xdg_tree.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>

// One registry case of the KDE differential suite: a tree and a file, on a KDE session, on
// which orvane under KDE Plasma 5's rules must answer as KService 5 does, modulo its ties.
namespace orvane::testing {

struct KdeCase {
    const char* sentence;
    // Builds the tree (and adds to the environment); returns the file to ask about.
    std::string (*build)(XdgTree& xdg, Environment& environment);
    // KService's answer for the file's type: the names it lists in order, separated by spaces,
    // a group that KService leaves in its hash's order in braces ("first {a b} last").
    const char* kservice;
    // Where orvane does not answer so yet, what it does instead: its side then expects the
    // disagreement, and fails once it agrees, for the note to go.
    const char* orvaneFault = nullptr;
};

void PrintTo(const KdeCase& c, std::ostream* out);

// For INSTANTIATE_TEST_SUITE_P.
std::string caseName(const ::testing::TestParamInfo<KdeCase>& row);

// The ground of every KDE case: the end-to-end tree with the types of kdeMimeTypes, and
// XDG_CURRENT_DESKTOP=KDE. Skips where KService's tools are missing.
class KdeRegistry : public EndToEndTest {
  protected:
    void SetUp() override;
};

class KdeDifferential : public KdeRegistry, public ::testing::WithParamInterface<KdeCase> {};

// The common MIME types and a few more that KDE's rules treat apart: application/octet-stream,
// the parent of most types; text/x-csrc's child text/x-probe-grandchild (*.grandchild);
// text/x-probe-two (*.two), a kind of both text/x-csrc and application/pdf;
// inode/mount-point, a kind of inode/directory; and audio/AMR (*.amr), spelled in mixed case.
std::string kdeMimeTypes();

// An application "app" runs, named as its ID without ".desktop", so that a case's expected
// answer is its IDs; `moreLines` end in '\n'. Returns the file's path.
std::string addKdeApplication(const XdgTree& xdg, const std::string& dataDir,
                              std::string_view relative, std::string_view mimeTypes,
                              std::string_view moreLines = "");

// The file's type as the tool finds it, GIO's; empty where it has none.
std::string typeOfFile(const Environment& environment, const std::string& file);

// KService's answer for the type of `file`, on every seed. The tree is indexed first, as the
// tool's run would see it.
TiedListing kserviceAnswer(const XdgTree& xdg, const Environment& environment,
                           const std::string& file);

// Whether the built tool answers by KDE's rules: it knows ORVANE_RULES, refusing a value it
// does not.
bool orvaneHasKdeRules();

// The tool's answer for `file` under KDE Plasma 5's rules (ORVANE_RULES=kde5).
RunResult orvaneKde5(const Environment& environment, const std::string& file);

// Where the tool's answer is not KService's modulo ties, or its ties are not in the order of
// desktop-file IDs: what differs, for a message; nothing where all agree.
std::string disagreement(const Environment& environment, const std::vector<Listed>& orvane,
                         const TiedListing& kservice);

} // namespace orvane::testing
