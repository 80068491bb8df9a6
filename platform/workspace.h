#pragma once

#include "platform/file_url.h"

#include <memory>
#include <vector>

namespace orvane::platform {

// The application registry of the system.
class Workspace {
  public:
    struct Contents;

    static Workspace sharedWorkspace();

    // The locations of the applications that can open the file, the system's default first;
    // empty when there are none or the file cannot be typed.
    [[nodiscard]] std::vector<FileUrl> urlsForApplicationsToOpenUrl(const FileUrl& url) const;

    explicit Workspace(std::unique_ptr<Contents> contents);
    Workspace(Workspace&&) noexcept;
    Workspace& operator=(Workspace&&) noexcept;
    ~Workspace();

  private:
    std::unique_ptr<Contents> contents_;
};

} // namespace orvane::platform
