#pragma once

#include <optional>
#include <string>

namespace orvane::platform {

// The shortest decimal text that reads back as the same double, as JSON writes a number:
// plain digits ("0.001", "100") or with an exponent ("1e-07", "1e+15"), whichever is shorter,
// plain on a tie; a whole number written plainly has its exact digits. The decimal point is a
// full stop whatever the locale. Nothing for NaN and the infinities.
std::optional<std::string> numberText(double number);

} // namespace orvane::platform
