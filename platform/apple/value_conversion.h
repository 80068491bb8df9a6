#pragma once

#include "platform/value.h"

#import <Foundation/Foundation.h>
#include <optional>

namespace orvane::platform::apple {

// The value of a property-list object, keeping its kind: an NSString is text (even one that
// holds an unpaired surrogate, see utf8FromString), a boolean NSNumber a boolean, another
// NSNumber a number, an NSArray a list and an NSDictionary a dictionary. Anything else is
// nothing; inside a list or dictionary it is left out, and so is a member whose key is not a
// string.
std::optional<Value> valueFromObject(id object);

} // namespace orvane::platform::apple
