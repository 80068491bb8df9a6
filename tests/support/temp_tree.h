#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace orvane::testing {

// A directory of its own under the temporary directory, removed with everything in it when
// the tree goes. Paths given to its methods are relative to the root, or absolute ones inside
// it; each method returns the absolute path it made and throws std::runtime_error, naming the
// path, when it cannot.
class TempTree {
  public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    [[nodiscard]] const std::string& root() const { return root_; }
    [[nodiscard]] std::string path(std::string_view relative) const;

    // Creates the missing parent folders too.
    std::string write(std::string_view relative, std::string_view contents) const;
    std::string mkdir(std::string_view relative) const;
    std::string symlink(std::string_view target, std::string_view relative) const;
    std::string mkfifo(std::string_view relative) const;
    // The mode is put back before the tree is removed, so a locked folder can still go.
    std::string chmod(std::string_view relative, mode_t mode);

  private:
    std::string root_;
    std::vector<std::string> locked_;
};

} // namespace orvane::testing
