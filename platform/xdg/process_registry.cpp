#include "platform/xdg/process_registry.h"

namespace orvane::xdg {

ProcessRegistry& processRegistry() {
    static ProcessRegistry registry;
    return registry;
}

} // namespace orvane::xdg
