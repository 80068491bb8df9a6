#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace orvane::xdg {

// The most files mapped at once in one process: each query maps a few caches (the database
// reads no more than maxCaches of them) and the large lists of one folder at a time.
inline constexpr std::size_t maxMappedFiles = 256;

// A regular file mapped read-only, whole, up to a size cap; unmapped when destroyed.
//
// Another program may truncate or rewrite the file in place while it is mapped (a `cp` over
// it, a shell `>`); reading a page that is no longer in the file would then raise SIGBUS and
// kill the query. While any file is mapped, a handler for SIGBUS puts zero-filled memory in
// place of the pages of the mapping that faulted, and the read goes on: the file reads as a
// changed one, which every reader of it must survive anyway. A SIGBUS anywhere else is
// handled as if there were no such handler. Mapping costs less than reading the file: only
// the pages a query touches are brought in, and none is copied.
class MappedFile {
  public:
    // Nothing for a missing file, one that is not regular once opened (a FIFO or device put in
    // its place), one larger than `maxSize`, and where maxMappedFiles are mapped already.
    // Throws std::bad_alloc where the process has no address space left for it.
    static std::optional<MappedFile> open(const std::string& path, std::size_t maxSize);
    // The regular file open as `descriptor`, whole, as `info` (its fstat) gives its size; the
    // descriptor may be closed once it is mapped. Nothing where maxMappedFiles are mapped;
    // std::bad_alloc where the process has no address space left for it.
    static std::optional<MappedFile> map(int descriptor, const struct stat& info);

    [[nodiscard]] std::span<const std::byte> bytes() const { return {data_, size_}; }
    // The file's device and inode: one file reached under several names can be told apart.
    [[nodiscard]] dev_t device() const { return device_; }
    [[nodiscard]] ino_t inode() const { return inode_; }

    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

  private:
    MappedFile(const std::byte* data, std::size_t size, dev_t device, ino_t inode)
        : data_(data), size_(size), device_(device), inode_(inode) {}
    void release();

    const std::byte* data_ = nullptr;
    std::size_t size_ = 0;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

} // namespace orvane::xdg
