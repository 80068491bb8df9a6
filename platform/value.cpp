#include "platform/value.h"

namespace orvane::platform {

const Value* Value::member(std::string_view key) const {
    const Dictionary* members = dictionary();
    if (members == nullptr) {
        return nullptr;
    }
    for (const Member& m : *members) {
        if (m.key == key) {
            return &m.value;
        }
    }
    return nullptr;
}

bool operator==(const Value& a, const Value& b) {
    return a.data_ == b.data_;
}

} // namespace orvane::platform
