#pragma once

#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <string>
#include <string_view>

namespace orvane::xdg {

// One entry of a folder as the file system gives it: its type (DT_DIR, DT_LNK, DT_UNKNOWN
// where the file system does not say) and its name, measured only where it is asked for.
class FolderRecord {
  public:
#if defined(__linux__)
    // A record of the kernel's: the inode and offset, its length, the type, then the name and
    // a NUL, in `size` bytes.
    FolderRecord(const char* record, std::size_t size) : record_(record), size_(size) {}
    [[nodiscard]] unsigned char type() const {
        return static_cast<unsigned char>(record_[offsetof(struct dirent64, d_type)]);
    }
    [[nodiscard]] std::string_view name() const {
        constexpr std::size_t nameOffset = offsetof(struct dirent64, d_name);
        const char* name = record_ + nameOffset;
        return {name, ::strnlen(name, size_ - nameOffset)};
    }

  private:
    const char* record_;
    std::size_t size_;
#else
    explicit FolderRecord(const struct dirent* entry) : entry_(entry) {}
    [[nodiscard]] unsigned char type() const {
        return entry_->d_type;
    }
    [[nodiscard]] std::string_view name() const {
        return entry_->d_name;
    }

  private:
    const struct dirent* entry_;
#endif
};

// The entries of a folder, "." and ".." among them, in the order the file system gives them.
// On Linux they come straight from the kernel, many to a call, and are stepped through in
// place: a walk over a folder of thousands of desktop files wants the type of each and the
// names of a few. Elsewhere they come through readdir.
class FolderEntries {
  public:
    // Opens the folder; isOpen() says whether that worked. Never blocks on what is not a folder.
    explicit FolderEntries(const std::string& path);
    FolderEntries(const FolderEntries&) = delete;
    FolderEntries& operator=(const FolderEntries&) = delete;
    ~FolderEntries();

    [[nodiscard]] bool isOpen() const { return descriptor_ >= 0; }
    // The open folder's descriptor, for fstat.
    [[nodiscard]] int descriptor() const { return descriptor_; }

    // Calls `each(entry)` with every entry until it returns false; false where it did. A
    // folder that cannot be read further ends there.
    template <typename Each> [[nodiscard]] bool forEach(Each&& each) {
#if defined(__linux__)
        constexpr std::size_t sizeOffset = offsetof(struct dirent64, d_reclen);
        constexpr std::size_t nameOffset = offsetof(struct dirent64, d_name);
        while (const std::size_t filled = readBatch()) {
            const char* batch = buffer_.get();
            for (std::size_t offset = 0; filled - offset > nameOffset;) {
                unsigned short size = 0;
                std::memcpy(&size, batch + offset + sizeOffset, sizeof size);
                if (size <= nameOffset || size > filled - offset) {
                    return true;
                }
                if (!each(FolderRecord(batch + offset, size))) {
                    return false;
                }
                offset += size;
            }
        }
        return true;
#else
        while (const struct dirent* entry = readEntry()) {
            if (!each(FolderRecord(entry))) {
                return false;
            }
        }
        return true;
#endif
    }

  private:
    int descriptor_ = -1;
#if defined(__linux__)
    // Reads the next batch of records into the buffer: how many bytes, 0 at the end or on an
    // error.
    std::size_t readBatch();
    std::unique_ptr<char[]> buffer_;
#else
    const struct dirent* readEntry();
    DIR* stream_ = nullptr;
#endif
};

} // namespace orvane::xdg
