#include "platform/apple/value_conversion.h"

#include "platform/apple/text_conversion.h"

#import <CoreFoundation/CoreFoundation.h>
#include <cstddef>
#include <string>
#include <utility>

namespace orvane::platform::apple {
namespace {

// Information dictionaries nest a few levels; a deeper value is left out rather than walked,
// so that no bundle decides how deep the conversion recurses.
constexpr std::size_t maximumNesting = 32;

std::optional<Value> convert(id object, std::size_t depth);

bool isBoolean(NSNumber* number) {
    // A property list's <true/> and <false/> are the CFBoolean singletons; an NSNumber
    // holding 0 or 1 is a number all the same.
    return CFGetTypeID((__bridge CFTypeRef)number) == CFBooleanGetTypeID();
}

Value listFrom(NSArray* array, std::size_t depth) {
    Value::List list;
    for (id element in array) {
        if (std::optional<Value> value = convert(element, depth + 1)) {
            list.push_back(std::move(*value));
        }
    }
    return list;
}

Value dictionaryFrom(NSDictionary* dictionary, std::size_t depth) {
    Value::Dictionary members;
    for (id key in dictionary) {
        if ([key isKindOfClass:[NSString class]] == NO) {
            continue;
        }
        if (std::optional<Value> value = convert([dictionary objectForKey:key], depth + 1)) {
            members.push_back(Member{utf8FromString(key), std::move(*value)});
        }
    }
    return members;
}

std::optional<Value> convert(id object, std::size_t depth) {
    if (depth > maximumNesting) {
        return std::nullopt;
    }
    if ([object isKindOfClass:[NSString class]] != NO) {
        return Value(utf8FromString(object));
    }
    if ([object isKindOfClass:[NSNumber class]] != NO) {
        NSNumber* number = object;
        return isBoolean(number) ? Value(number.boolValue != NO) : Value(number.doubleValue);
    }
    if ([object isKindOfClass:[NSArray class]] != NO) {
        return listFrom(object, depth);
    }
    if ([object isKindOfClass:[NSDictionary class]] != NO) {
        return dictionaryFrom(object, depth);
    }
    return std::nullopt;
}

} // namespace

std::optional<Value> valueFromObject(id object) {
    return convert(object, 0);
}

} // namespace orvane::platform::apple
