#pragma once

#include "platform/xdg/mime/mime_database.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

// Fixtures for the mime.cache tests. Recipe: the test gives the <mime-type> elements of a tiny
// shared-mime-info package; it is written as <tmp>/mime/packages/orvane-test.xml in a fresh
// temporary directory, `update-mime-database <tmp>/mime` compiles it, and the bytes of
// <tmp>/mime/mime.cache are the fixture. Test suites derive from CompiledCacheTest, which
// skips them where update-mime-database is not installed.
namespace orvane::xdg {

using CacheBytes = std::vector<std::byte>;

class CompiledCacheTest : public ::testing::Test {
  protected:
    void SetUp() override;
};

// The mime.cache compiled from a package holding `mimeTypes`.
CacheBytes compiledCache(std::string_view mimeTypes);

// A database over the caches, earlier first.
MimeDatabase databaseOf(const std::vector<const CacheBytes*>& caches);

// The bytes of `text`, as data to sniff.
CacheBytes bytesOf(std::string_view text);

// The big-endian CARD32 at `offset`, and writing one there.
std::uint32_t card32At(const CacheBytes& bytes, std::size_t offset);
void setCard32(CacheBytes& bytes, std::size_t offset, std::uint32_t value);

} // namespace orvane::xdg
