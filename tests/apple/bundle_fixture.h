#pragma once

#include <string>
#include <utility>
#include <vector>

namespace orvane::test {

// A temporary directory for fixture bundles, removed with everything in it at the end.
//
// Where a bundle keeps its files is the platform's: macOS reads Contents/Info.plist and
// Contents/Resources; GNUstep's Foundation reads Resources/Info.plist and Resources. The build
// chooses with ORVANE_BUNDLE_INFO_PLIST and ORVANE_BUNDLE_RESOURCES; macOS's is the default.
class BundleDirectory {
  public:
    BundleDirectory();
    ~BundleDirectory();
    BundleDirectory(const BundleDirectory&) = delete;
    BundleDirectory& operator=(const BundleDirectory&) = delete;

    // Makes `name` (such as "Tool.app") with an Info.plist holding a dictionary of the given
    // plist XML members; returns the bundle's path.
    [[nodiscard]] std::string addBundle(const std::string& name, const std::string& members) const;
    // Makes `name` with an Info.plist of exactly these bytes; returns the bundle's path.
    [[nodiscard]] std::string addBundleWithInfoPlist(const std::string& name,
                                                     const std::string& contents) const;
    // Writes <language>.lproj/InfoPlist.strings into the bundle's resources.
    void addLocalization(const std::string& bundle, const std::string& language,
                         const std::string& strings) const;
    // Makes `name` as a directory with no Info.plist; returns its path.
    [[nodiscard]] std::string addDirectory(const std::string& name) const;
    [[nodiscard]] const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// A binary property list of one dictionary whose values are strings given as UTF-16 code
// units, so that a value can hold what no XML property list can, such as an unpaired surrogate.
std::string binaryPlist(const std::vector<std::pair<std::string, std::u16string>>& members);

} // namespace orvane::test
