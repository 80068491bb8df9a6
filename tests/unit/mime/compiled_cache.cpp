#include "tests/unit/mime/compiled_cache.h"

#include "tests/support/fixture_tools.h"
#include "tests/support/process.h"
#include "tests/support/temp_tree.h"

#include <fstream>
#include <iterator>

namespace orvane::xdg {

void CompiledCacheTest::SetUp() {
    if (!testing::findSystemProgram("update-mime-database")) {
        GTEST_SKIP() << "update-mime-database is not installed (Debian package shared-mime-info); "
                        "the mime.cache fixtures are compiled with it";
    }
}

CacheBytes compiledCache(std::string_view mimeTypes) {
    const testing::TempTree tree;
    testing::compileMimeDatabase(tree.root(), testing::mimePackage(mimeTypes));
    std::ifstream in(tree.path("mime/mime.cache"), std::ios::binary);
    const std::vector<char> chars{std::istreambuf_iterator<char>(in), {}};
    CacheBytes bytes(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        bytes[i] = static_cast<std::byte>(chars[i]);
    }
    return bytes;
}

MimeDatabase databaseOf(const std::vector<const CacheBytes*>& caches) {
    std::vector<std::span<const std::byte>> spans;
    spans.reserve(caches.size());
    for (const CacheBytes* cache : caches) {
        spans.emplace_back(*cache);
    }
    return MimeDatabase::fromBytes(spans);
}

CacheBytes bytesOf(std::string_view text) {
    CacheBytes bytes(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[i] = static_cast<std::byte>(text[i]);
    }
    return bytes;
}

std::uint32_t card32At(const CacheBytes& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8U) | std::to_integer<std::uint32_t>(bytes.at(offset + i));
    }
    return value;
}

void setCard32(CacheBytes& bytes, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes.at(offset + i) = static_cast<std::byte>((value >> (8U * (3 - i))) & 0xffU);
    }
}

} // namespace orvane::xdg
