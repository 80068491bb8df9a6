#include "platform/xdg/process_registry.h"

#include "platform/xdg/mime/limits.h"
#include "platform/xdg/registry_limits.h"

namespace orvane::xdg {

// The MIME databases' share of what a query holds, as registry_limits.h counts it.
static_assert(maxTotalCacheSize <= mappedMimeBytes,
              "the MIME databases may map more than registry_limits.h counts for them");

ProcessRegistry& processRegistry() {
    // Never destroyed: it lives until the process ends, and taking apart what a query of tens
    // of thousands of applications read would only delay the exit.
    static ProcessRegistry& registry = *new ProcessRegistry;
    return registry;
}

} // namespace orvane::xdg
