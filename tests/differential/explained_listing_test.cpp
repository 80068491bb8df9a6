#include "tests/differential/registry_case.h"

// Every registry case asked again with its account: the listing and the status must be the
// same bytes, whatever the account says on standard error.
namespace orvane::testing {
namespace {

TEST_P(DifferentialRegistry, AnAccountChangesNeitherTheListingNorTheStatus) {
    const std::string file = GetParam().build(xdg, environment);
    xdg.indexApplications();

    const RunResult plain = orvane({file});
    environment["ORVANE_EXPLAIN"] = "1";
    const RunResult explained = orvane({file});

    EXPECT_EQ(explained.exitStatus, plain.exitStatus) << explained;
    EXPECT_EQ(explained.out, plain.out);
    EXPECT_EQ(plain.err, "");
    // Every run that looks at the file says what it is first.
    EXPECT_TRUE(explained.err.starts_with("file: ")) << explained.err;
}

} // namespace
} // namespace orvane::testing
