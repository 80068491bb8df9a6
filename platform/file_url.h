#pragma once

#include <string>
#include <string_view>

namespace orvane::platform {

// A URL naming a file-system location. Made from a path, it holds it normalised and absolute:
// no "." segments, no repeated slashes, and no trailing slash but for "/" itself. ".." is kept
// as written.
class FileUrl {
  public:
    // A relative path is made absolute against the working directory.
    static FileUrl fromPath(std::string_view path);
    static FileUrl fromPath(std::string_view path, std::string_view workingDirectory);
    // A location the registry gave, kept as written: on the freedesktop.org registry an
    // absolute path with no trailing slash, so that it reads as GIO's own answer does,
    // "//" and all; on macOS also the text of a URL that is not a file URL.
    static FileUrl fromRegistryPath(std::string path) { return FileUrl(std::move(path)); }
    // The URL of the tool's argument, as this platform's registry is to be asked about it.
    // Each backend defines it: on the freedesktop.org registry it is made as fromPath makes
    // it; on macOS the text is kept unchanged, for fileURLWithPath: to take as it is.
    static FileUrl fromArgument(std::string_view argument);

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
