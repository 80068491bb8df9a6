#include "platform/xdg/process_registry.h"

namespace orvane::xdg {

ProcessRegistry& processRegistry() {
    // Never destroyed: it lives until the process ends, and taking apart what a query of tens
    // of thousands of applications read would only delay the exit.
    static ProcessRegistry& registry = *new ProcessRegistry;
    return registry;
}

} // namespace orvane::xdg
