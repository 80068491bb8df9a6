#pragma once

#include "tests/support/end_to_end.h"
#include "tests/support/process.h"
#include "tests/support/xdg_tree.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>

// One registry case of the differential suite: a tree, a file and an environment on which
// orvane must answer as GIO. Every table of cases is run against GLib 2.86 (the reference) and
// against the system's 2.74, which must differ from it exactly where a case says.
namespace orvane::testing {

struct RegistryCase {
    const char* sentence;
    // Builds the tree (and adds to the environment); returns the file to ask about.
    std::string (*build)(XdgTree& xdg, Environment& environment);
    // The GLib release whose change makes 2.74 answer otherwise, or nothing where 2.74 agrees.
    const char* changedIn = nullptr;
};

void PrintTo(const RegistryCase& c, std::ostream* out);

// For INSTANTIATE_TEST_SUITE_P.
std::string caseName(const ::testing::TestParamInfo<RegistryCase>& row);

// The cases run by both the reference's test and the 2.74 test, each on the ground of every
// end-to-end test.
class DifferentialRegistry : public EndToEndTest,
                             public ::testing::WithParamInterface<RegistryCase> {};

// notes.txt, of type text/plain.
std::string textFile(const XdgTree& xdg);

// Two text editors in the system data folder, "a" and "b", for the cases about the default.
void twoEditors(const XdgTree& xdg);

} // namespace orvane::testing
