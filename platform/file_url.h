#pragma once

#include <string>
#include <string_view>

namespace orvane::platform {

// A URL naming a file-system location, held as a normalised absolute path: no "." segments,
// no repeated slashes, and no trailing slash but for "/" itself. ".." is kept as written.
class FileUrl {
  public:
    // A relative path is made absolute against the working directory.
    static FileUrl fromPath(std::string_view path);
    static FileUrl fromPath(std::string_view path, std::string_view workingDirectory);
    // A location the registry gave, absolute and with no trailing slash: kept as written, so
    // that it reads as the desktop's own answer does, "//" and all.
    static FileUrl fromRegistryPath(std::string path) { return FileUrl(std::move(path)); }

    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] std::string lastPathComponent() const;
    // Removes the last extension only ("Tool.Beta.app" gives "Tool.Beta"); a leading dot is
    // no extension (".profile" stays).
    [[nodiscard]] FileUrl deletingPathExtension() const;

    friend bool operator==(const FileUrl&, const FileUrl&) = default;

  private:
    explicit FileUrl(std::string path) : path_(std::move(path)) {}
    std::string path_;
};

} // namespace orvane::platform
