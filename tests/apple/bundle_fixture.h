#pragma once

#include <string>

namespace orvane::test {

// A temporary directory for fixture bundles, removed with everything in it at the end.
class BundleDirectory {
  public:
    BundleDirectory();
    ~BundleDirectory();
    BundleDirectory(const BundleDirectory&) = delete;
    BundleDirectory& operator=(const BundleDirectory&) = delete;

    // Makes `name` (such as "Tool.app") with Contents/Info.plist holding a dictionary of
    // the given plist XML members; returns the bundle's path.
    [[nodiscard]] std::string addBundle(const std::string& name, const std::string& members) const;
    // Makes `name` as a directory with no Info.plist; returns its path.
    [[nodiscard]] std::string addDirectory(const std::string& name) const;
    [[nodiscard]] const std::string& path() const { return path_; }

  private:
    std::string path_;
};

} // namespace orvane::test
