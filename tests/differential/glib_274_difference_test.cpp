#include "tests/differential/registry_case.h"

// Every registry case run against the system's GLib 2.74 too: the two GLib versions, and so
// orvane and 2.74, differ exactly on the cases that name the release of a change.
namespace orvane::testing {
namespace {

TEST_P(DifferentialRegistry, DiffersFromGlib274OnlyWhereGlibChanged) {
    const RegistryCase& row = GetParam();
    const std::string file = row.build(xdg, environment);
    xdg.indexApplications();

    const RunResult current = run(GIO_REFERENCE_BINARY, {file}, environment);
    const RunResult old = run(GIO_REFERENCE_274_BINARY, {file}, environment);
    ASSERT_EQ(current.exitStatus, 0) << current;
    // 2.74 crashes on some broken databases: that is an answer of its own.
    const bool oldAgrees = old.exitStatus == 0 && old.out == current.out;
    if (row.changedIn != nullptr) {
        EXPECT_FALSE(oldAgrees) << "GLib 2.74 was expected to answer otherwise (changed in "
                                << row.changedIn << ")\nGLib 2.86: " << current.out;
    } else {
        EXPECT_TRUE(oldAgrees) << "GLib 2.74 was expected to agree with 2.86\nGLib 2.86: "
                               << current.out << "GLib 2.74: " << old;
    }

    const RunResult orvane = run(ORVANE_BINARY, {file}, environment);
    EXPECT_EQ(orvane.exitStatus, 0) << orvane;
    if (row.changedIn != nullptr) {
        EXPECT_TRUE(old.exitStatus != 0 || orvane.out != old.out)
            << "orvane still answers as GLib 2.74: " << orvane.out;
    } else {
        EXPECT_EQ(orvane.out, old.out) << "GLib 2.74: " << old << "\norvane: " << orvane.out;
    }
}

} // namespace
} // namespace orvane::testing
