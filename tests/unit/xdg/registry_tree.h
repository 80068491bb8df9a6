#pragma once

#include "platform/xdg/desktop_file_store.h"
#include "platform/xdg/environment.h"
#include "platform/xdg/mime/mime_database.h"
#include "tests/support/fixture_tools.h"
#include "tests/support/xdg_tree.h"

#include <gtest/gtest.h>

namespace orvane::xdg {

// The registry's own functions over an XdgTree with the common MIME package, as the process
// would read that tree from its environment.
class RegistryTreeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing::fixtureToolsInstalled()) {
            return;
        }
        xdg.compileMime();
        environment = xdg.registryEnvironment();
    }

    // What `query` gives with the tree's MIME database and a store of its own, as one run of
    // the tool would have them.
    template <typename Query> auto withRegistry(Query&& query) const {
        const MimeDatabase database = MimeDatabase::load(environment.dataDirs);
        DesktopFileStore store(environment.languages, environment.searchPath);
        return query(database, store);
    }

    testing::XdgTree xdg;
    Environment environment;
};

} // namespace orvane::xdg
