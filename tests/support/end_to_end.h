#pragma once

#include "tests/support/process.h"
#include "tests/support/xdg_tree.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvane::testing {

// The ground every test of the built tool stands on: a hermetic tree with the common MIME
// package compiled, and the environment that points at it. A fixture adds to it in buildTree.
class EndToEndTest : public ::testing::Test {
  protected:
    // Skips the test where the fixture tools are missing; otherwise lays the ground, then
    // calls buildTree.
    void SetUp() override;
    // What a fixture adds to the tree once the ground is laid; nothing here.
    virtual void buildTree() {}

    // The built tool run with `arguments` in `environment`, within `options`.
    [[nodiscard]] RunResult orvane(const std::vector<std::string>& arguments,
                                   const RunOptions& options = {}) const;

    XdgTree xdg;
    Environment environment;
};

} // namespace orvane::testing
