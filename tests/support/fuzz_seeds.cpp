#include "tests/support/fuzz_seeds.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>

namespace orvane::testing {
namespace {

// Larger fixtures are the hostile ones made to be large; mutating them would only slow the
// fuzzer down.
constexpr std::size_t maxSeedSize = 64U << 10;
// Seeds one test program keeps: the hostile tests write tens of thousands of files alike.
constexpr std::size_t maxSeedsPerProgram = 500;

std::optional<std::string_view> kindOf(std::string_view fileName) {
    if (fileName == "mime.cache") {
        return "mime_cache";
    }
    if (fileName.ends_with(".desktop")) {
        return "desktop";
    }
    if (fileName.ends_with("mimeapps.list") || fileName == "defaults.list" ||
        fileName == "mimeinfo.cache") {
        return "list";
    }
    return std::nullopt;
}

// FNV-1a: the same contents always get the same name, so a seed is kept once.
std::string nameFor(std::string_view contents) {
    std::uint64_t hash = 0xcbf29ce484222325U;
    for (const char c : contents) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3U;
    }
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    return name;
}

} // namespace

void keepAsFuzzSeed(std::string_view fileName, std::string_view contents) {
    const char* folder = std::getenv("ORVANE_FUZZ_SEEDS");
    const std::optional<std::string_view> kind = kindOf(fileName);
    static std::atomic<std::size_t> kept{0};
    if (folder == nullptr || *folder == '\0' || !kind || contents.size() > maxSeedSize ||
        kept == maxSeedsPerProgram) {
        return;
    }
    ++kept;
    const std::filesystem::path dir = std::filesystem::path(folder) / *kind;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    const std::filesystem::path seed = dir / nameFor(contents);
    // Written aside and renamed, as tests run in parallel and may keep the same seed.
    const std::filesystem::path part = seed.string() + "." + std::to_string(::getpid()) + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    }
    std::filesystem::rename(part, seed, error);
    if (error) {
        std::filesystem::remove(part, error);
    }
}

void keepFileAsFuzzSeed(const std::string& path) {
    const char* folder = std::getenv("ORVANE_FUZZ_SEEDS");
    if (folder == nullptr || *folder == '\0') {
        return;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string contents{std::istreambuf_iterator<char>(in), {}};
    if (in) {
        keepAsFuzzSeed(std::filesystem::path(path).filename().string(), contents);
    }
}

} // namespace orvane::testing
