#pragma once

#include "platform/value.h"

#include <string_view>

namespace orvane::testing {

// The first member of a dictionary with this key; nothing for other kinds of value.
inline const platform::Value* memberOf(const platform::Value& value, std::string_view key) {
    const platform::Value::Dictionary* members = value.dictionary();
    if (members == nullptr) {
        return nullptr;
    }
    for (const platform::Member& member : *members) {
        if (member.key == key) {
            return &member.value;
        }
    }
    return nullptr;
}

} // namespace orvane::testing
