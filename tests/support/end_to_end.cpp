#include "tests/support/end_to_end.h"

#include "tests/support/fixture_tools.h"

namespace orvane::testing {

void EndToEndTest::SetUp() {
    if (!fixtureToolsInstalled()) {
        return;
    }
    xdg.compileMime();
    environment = xdg.environment();
    buildTree();
}

RunResult EndToEndTest::orvane(const std::vector<std::string>& arguments,
                               const RunOptions& options) const {
    return run(ORVANE_BINARY, arguments, environment, options);
}

} // namespace orvane::testing
