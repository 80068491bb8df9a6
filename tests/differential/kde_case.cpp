/*
 * Gives both KDE suites their fixture, their application files and their two askers. SetUp
 * compiles the MIME types and names the desktop, a test then writes its tree, and only after that
 * may kserviceAnswer index it and query KService for the type GIO finds. orvaneKde5 asks the tool
 * about the same file, and disagreement joins the two answers into one message.
 */
#include "tests/differential/kde_case.h"

#include "tests/support/fixture_tools.h"

namespace orvane::testing {

void PrintTo(const KdeCase& c, std::ostream* out) {
    *out << c.sentence;
}

std::string caseName(const ::testing::TestParamInfo<KdeCase>& row) {
    return testName(row.param.sentence);
}

void KdeRegistry::SetUp() {
    if (!kserviceInstalled()) {
        GTEST_SKIP() << "kbuildsycoca5 or " << kserviceMenu
                     << " is missing (Debian package libkf5service-bin)";
    }
    EndToEndTest::SetUp();
    // GTEST_SKIP returns only from the function it stands in, so a skip in the base SetUp has to
    // be looked for here.
    if (IsSkipped()) {
        return;
    }
    xdg.compileMime(mimePackage(kdeMimeTypes()));
    environment["XDG_CURRENT_DESKTOP"] = "KDE";
}

std::string kdeMimeTypes() {
    return commonMimeTypes() + R"(  <mime-type type="application/octet-stream">
    <comment>unknown</comment>
  </mime-type>
  <mime-type type="text/x-probe-grandchild">
    <comment>a kind of C source</comment>
    <sub-class-of type="text/x-csrc"/>
    <glob pattern="*.grandchild"/>
  </mime-type>
  <mime-type type="text/x-probe-two">
    <comment>a C source that is a PDF too</comment>
    <sub-class-of type="text/x-csrc"/>
    <sub-class-of type="application/pdf"/>
    <glob pattern="*.two"/>
  </mime-type>
  <mime-type type="inode/mount-point">
    <comment>mount point</comment>
    <sub-class-of type="inode/directory"/>
  </mime-type>
  <mime-type type="audio/AMR">
    <comment>AMR audio</comment>
    <glob pattern="*.amr"/>
  </mime-type>
)";
}

std::string addKdeApplication(const XdgTree& xdg, const std::string& dataDir,
                              std::string_view relative, std::string_view mimeTypes,
                              std::string_view moreLines) {
    // Without a slash rfind gives npos, and npos + 1 is 0, so the whole name stays;
    // "kde4/write.desktop" becomes "write".
    std::string name(relative.substr(relative.rfind('/') + 1));
    name = name.substr(0, name.rfind(".desktop"));
    return xdg.addApplication(dataDir, relative, name, mimeTypes, moreLines);
}

std::string typeOfFile(const Environment& environment, const std::string& file) {
    std::string type = run(GIO_REFERENCE_BINARY, {"--type", file}, environment).out;
    if (type.ends_with('\n')) {
        type.pop_back();
    }
    return type;
}

TiedListing kserviceAnswer(const XdgTree& xdg, const Environment& environment,
                           const std::string& file) {
    xdg.indexApplications();
    const std::string type = typeOfFile(environment, file);
    // With no type there is nothing to ask KService, and the empty listing stands for no offers.
    if (type.empty()) {
        return {};
    }
    return tiedListing(kserviceListings(xdg, environment, {type}).front());
}

bool orvaneHasKdeRules() {
    // A static local, so the tool is probed once per process however many cases ask.
    static const bool known = [] {
        const RunResult refused =
            run(ORVANE_BINARY, {ORVANE_SOURCE_DIR "/README.md"}, {{"ORVANE_RULES", "none"}});
        return refused.exitStatus == 1;
    }();
    return known;
}

RunResult orvaneKde5(const Environment& environment, const std::string& file) {
    // A copy, so that the caller's environment does not keep ORVANE_RULES.
    Environment kde = environment;
    kde["ORVANE_RULES"] = "kde5";
    return run(ORVANE_BINARY, {file}, kde);
}

std::string disagreement(const Environment& environment, const std::vector<Listed>& orvane,
                         const TiedListing& kservice) {
    // Both parts are empty on agreement, so callers compare the sum with "".
    return differenceModuloTies(orvane, kservice) +
           unorderedTies(orvane, kservice,
                         [&](const std::string& path) { return desktopFileId(environment, path); });
}

} // namespace orvane::testing
