#pragma once

#include "platform/xdg/files/mapped_file.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace orvane::xdg {

// The first `limit` bytes of the regular file at `path`, or all of it when shorter. Nothing
// where the file cannot be opened or read, or is no regular file once opened (a FIFO or
// device put in its place); never blocks and never reads past `limit`.
std::optional<std::vector<std::byte>> readFilePrefix(const std::string& path, std::size_t limit);

// The bytes of a whole file: read into memory of their own, or mapped.
class FileText {
  public:
    // `reused`: the memory is the one buffer that reads of unknown size share, handed back
    // for the next read when the text goes.
    FileText(std::unique_ptr<char[]> data, std::size_t size, bool reused = false)
        : data_(std::move(data)), view_(data_.get(), size), reused_(reused) {}
    explicit FileText(MappedFile mapped)
        : mapped_(std::move(mapped)),
          view_(reinterpret_cast<const char*>(mapped_->bytes().data()), mapped_->bytes().size()) {}
    FileText(FileText&& other) noexcept
        : data_(std::move(other.data_)), mapped_(std::move(other.mapped_)), view_(other.view_),
          reused_(std::exchange(other.reused_, false)) {}
    FileText& operator=(FileText&& other) noexcept;
    FileText(const FileText&) = delete;
    FileText& operator=(const FileText&) = delete;
    ~FileText();
    [[nodiscard]] std::string_view view() const { return view_; }

  private:
    std::unique_ptr<char[]> data_;
    std::optional<MappedFile> mapped_;
    std::string_view view_;
    bool reused_ = false;
    // Hands the shared buffer back, where this text holds it.
    void giveBack();
};

// The whole of a small file, read as readFilePrefix reads it but without asking what it is
// (a FIFO with no writer reads as empty, a folder not at all); nothing where it cannot be read
// or is larger than `maxSize`. Such a file counts as absent; `tooLarge`, where given, is set
// where the file was larger, for a person to be told.
std::optional<FileText> readSmallFile(const std::string& path, std::size_t maxSize,
                                      bool* tooLarge = nullptr);

// A small file looked for by its name, read as readSmallFile reads it, and whether nothing at
// all stands at the path: a link whose target is missing, a folder or a FIFO is an entry
// that cannot be read, and stands there all the same.
struct NamedFile {
    std::optional<FileText> text;
    bool missing = false;
    // Not read, as it is larger than the cap.
    bool tooLarge = false;
};
NamedFile readNamedFile(const std::string& path, std::size_t maxSize);

// `check`, where given, is asked about a file once it is open and before it is read, and a
// false answer makes it count as absent: what it looks at is then the file read.
using ReadCheck = std::function<bool(const struct stat& file)>;
// The same, but a file of at least `mapFrom` bytes is mapped, not read: its pages are then the
// file's own, brought in many at a time, where reading would copy it into as many new ones.
std::optional<FileText> readOrMapFile(const std::string& path, std::size_t maxSize,
                                      std::size_t mapFrom, const ReadCheck& check = {},
                                      bool* tooLarge = nullptr);

} // namespace orvane::xdg
