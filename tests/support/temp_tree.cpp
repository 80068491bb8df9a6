/*
 * Gives a test a fresh directory and fills it with files, folders, links and FIFOs. The
 * constructor makes the root, and the other methods turn their argument into a full path with
 * path() before touching the disk. Modes changed through chmod() are remembered, so the destructor
 * can open those entries again before it removes the tree.
 */
#include "tests/support/temp_tree.h"

#include "tests/support/fuzz_seeds.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::testing {
namespace {

[[noreturn]] void fail(std::string_view what, const std::string& path) {
    throw std::runtime_error(std::string(what) + " " + path + ": " + std::strerror(errno));
}

// Reports the error code that the library fills in, rather than errno as fail() does.
void makeParents(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error) {
        throw std::runtime_error("cannot create the folders of " + path + ": " + error.message());
    }
}

} // namespace

TempTree::TempTree() {
    const char* base = std::getenv("TMPDIR");
    // TMPDIR counts only when it is an absolute path; unset, empty or relative, it gives way to
    // /tmp. mkdtemp then replaces the six X characters in place, so `pattern` holds the real name
    // afterwards.
    std::string pattern =
        std::string(base != nullptr && *base == '/' ? base : "/tmp") + "/orvane-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        fail("cannot create", pattern);
    }
    root_ = pattern;
}

TempTree::~TempTree() {
    // Must come before the removal, since a folder without write or search permission cannot be
    // emptied by an ordinary user.
    for (const std::string& path : locked_) {
        ::chmod(path.c_str(), S_IRWXU);
    }
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string TempTree::path(std::string_view relative) const {
    if (relative.starts_with('/')) {
        // The added slash stops a sibling that merely starts with the same name: with root
        // /tmp/t1, the path /tmp/t12/a is refused. The root itself must be asked for with an empty
        // path.
        if (!relative.starts_with(root_ + "/")) {
            throw std::runtime_error(std::string(relative) + " is outside the tree " + root_);
        }
        return std::string(relative);
    }
    return relative.empty() ? root_ : root_ + "/" + std::string(relative);
}

std::string TempTree::write(std::string_view relative, std::string_view contents) const {
    std::string full = path(relative);
    makeParents(full);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    // Closing before the check flushes the buffer, so a full disk shows up as a failure here.
    out.close();
    if (!out) {
        fail("cannot write", full);
    }
    keepAsFuzzSeed(std::filesystem::path(full).filename().string(), contents);
    return full;
}

std::string TempTree::mkdir(std::string_view relative) const {
    std::string full = path(relative);
    std::error_code error;
    std::filesystem::create_directories(full, error);
    if (error) {
        throw std::runtime_error("cannot create " + full + ": " + error.message());
    }
    return full;
}

std::string TempTree::symlink(std::string_view target, std::string_view relative) const {
    std::string full = path(relative);
    makeParents(full);
    // The target is stored as given and not passed through path(), so it may be relative, missing
    // or outside the tree.
    if (::symlink(std::string(target).c_str(), full.c_str()) != 0) {
        fail("cannot create the link", full);
    }
    return full;
}

std::string TempTree::mkfifo(std::string_view relative) const {
    std::string full = path(relative);
    makeParents(full);
    if (::mkfifo(full.c_str(), S_IRUSR | S_IWUSR) != 0) {
        fail("cannot create the FIFO", full);
    }
    return full;
}

std::string TempTree::chmod(std::string_view relative, mode_t mode) {
    std::string full = path(relative);
    if (::chmod(full.c_str(), mode) != 0) {
        fail("cannot change the mode of", full);
    }
    // Recorded only once the change has succeeded, whatever the new mode is.
    locked_.push_back(full);
    return full;
}

} // namespace orvane::testing
