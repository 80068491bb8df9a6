#pragma once

#include "platform/file_url.h"
#include "platform/result.h"

#include <memory>
#include <vector>

namespace orvane::platform {

// Whether the rules the environment asks the registry to answer by (ORVANE_RULES) can be
// followed; the sentence for standard error where they cannot. Nothing of the registry is read.
[[nodiscard]] Result<bool> checkAnswerRules();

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
