#include "tests/support/xdg_tree.h"

#include <filesystem>

namespace orvane::testing {

std::string commonMimeTypes() {
    return R"(  <mime-type type="text/plain">
    <comment>plain text document</comment>
    <glob pattern="*.txt"/>
  </mime-type>
  <mime-type type="text/x-csrc">
    <comment>C source code</comment>
    <sub-class-of type="text/plain"/>
    <glob pattern="*.c"/>
  </mime-type>
  <mime-type type="application/pdf">
    <comment>PDF document</comment>
    <alias type="application/x-pdf"/>
    <magic priority="50"><match type="string" value="%PDF-" offset="0"/></magic>
    <glob pattern="*.pdf"/>
  </mime-type>
  <mime-type type="image/png">
    <comment>PNG image</comment>
    <magic priority="50"><match type="string" value="\x89PNG" offset="0"/></magic>
    <glob pattern="*.png"/>
  </mime-type>
  <mime-type type="inode/directory">
    <comment>folder</comment>
  </mime-type>
)";
}

std::string commonMimePackage() {
    return mimePackage(commonMimeTypes());
}

Environment XdgTree::environment() const {
    return {
        {"HOME", home},
        {"XDG_DATA_HOME", dataHome},
        {"XDG_DATA_DIRS", systemData + ":" + vendorData},
        {"XDG_CONFIG_HOME", configHome},
        {"XDG_CONFIG_DIRS", configDir},
        {"PATH", bin},
    };
}

xdg::Environment XdgTree::registryEnvironment() const {
    xdg::Environment registry;
    registry.dataDirs = {dataHome, systemData, vendorData};
    registry.configDirs = {configHome, configDir};
    registry.languages = {"C"};
    registry.searchPath = bin;
    return registry;
}

std::string XdgTree::installProgram(std::string_view name) const {
    std::string path = tree.write("bin/" + std::string(name), "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec);
    return path;
}

std::string XdgTree::writeDesktopFile(const std::string& dataDir, std::string_view relative,
                                      std::string_view contents) const {
    return tree.write(dataDir + "/applications/" + std::string(relative), contents);
}

std::string XdgTree::addApplication(const std::string& dataDir, std::string_view relative,
                                    std::string_view name, std::string_view mimeTypes,
                                    std::string_view moreLines) const {
    return writeDesktopFile(dataDir, relative,
                            desktopEntry("Name=" + std::string(name) + "\nExec=app %f\nMimeType=" +
                                         std::string(mimeTypes) + "\n" + std::string(moreLines)));
}

std::string XdgTree::writeList(const std::string& dir, std::string_view name,
                               std::string_view contents) const {
    return tree.write(dir + "/" + std::string(name), contents);
}

void XdgTree::indexApplications() const {
    for (const std::string& dataDir : {dataHome, systemData, vendorData}) {
        const std::string applications = dataDir + "/applications";
        if (std::filesystem::is_directory(applications)) {
            updateDesktopDatabase(applications);
        }
    }
}

void XdgTree::compileMime(std::string_view packageXml) const {
    compileMimeDatabase(systemData, packageXml);
}

} // namespace orvane::testing
