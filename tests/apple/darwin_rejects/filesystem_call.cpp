// Must fail the Darwin-target check at deployment target 10.14: std::filesystem came with the
// C++ runtime of macOS 10.15, so a call into a runtime newer than the target is refused.
#include <filesystem>

bool isAFolder(const std::filesystem::path& path) {
    return std::filesystem::is_directory(path);
}
