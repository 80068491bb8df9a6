// Reads arbitrary bytes as a mime.cache and runs every lookup over it, alone and merged with
// itself: no input may crash a lookup or make it read outside the bytes. Seed it with real
// caches (e.g. /usr/share/mime/mime.cache) so that mutations get past the header.
#include "platform/xdg/mime/mime_database.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

using orvane::xdg::MimeDatabase;

constexpr const char* fileNames[] = {"README", "Makefile", "a.txt", "A.TXT", "x.tar.gz",
                                     "core",   "é.pdf",    "a.é",   "file",  ""};
constexpr const char* commonTypes[] = {"text/plain", "application/octet-stream", "inode/directory",
                                       "application/x-zerosize", "text/*"};

// The tool sniffs no more than the first 16 KiB of a file.
constexpr std::size_t sniffLength = 16U << 10;

void exercise(const MimeDatabase& database, std::span<const std::byte> input) {
    std::vector<std::string> types(std::begin(commonTypes), std::end(commonTypes));
    for (const char* name : fileNames) {
        for (std::string& type : database.typesForFileName(name)) {
            types.push_back(std::move(type));
        }
    }
    if (const auto sniffed = database.sniff(input.first(std::min(input.size(), sniffLength)))) {
        types.push_back(sniffed->type);
    }
    const std::size_t given = types.size();
    for (std::size_t i = 0; i < given; ++i) {
        for (std::string& parent : database.parentsOf(types[i])) {
            types.push_back(std::move(parent));
        }
    }
    for (const std::string& type : types) {
        (void)database.unalias(type);
        (void)database.isSubclass(type, "text/plain");
        (void)database.isSubclass(types.front(), type);
    }
    (void)database.maxExtent();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly the input's size, so that the sanitizer sees any read past its end.
    std::vector<std::byte> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::byte>(data[i]);
    }
    exercise(MimeDatabase::fromBytes({bytes}), bytes);
    exercise(MimeDatabase::fromBytes({bytes, bytes}), bytes);
    return 0;
}
