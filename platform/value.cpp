#include "platform/value.h"

namespace orvane::platform {

bool operator==(const Value& a, const Value& b) {
    return a.data_ == b.data_;
}

} // namespace orvane::platform
