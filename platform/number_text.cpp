#include "platform/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <string_view>

namespace orvane::platform {
namespace {

// The decimal digits of a whole number of at least 1 held in a double, exactly.
std::string wholeDigits(double magnitude) {
    int binaryExponent = 0;
    const double fraction = std::frexp(magnitude, &binaryExponent);
    constexpr int mantissaBits = std::numeric_limits<double>::digits;
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, mantissaBits));
    int doublings = binaryExponent - mantissaBits;
    if (doublings < 0) {
        mantissa >>= static_cast<unsigned>(-doublings);
        doublings = 0;
    }
    std::string digits = std::to_string(mantissa);
    for (; doublings > 0; --doublings) {
        int carry = 0;
        for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
            const int twice = (*digit - '0') * 2 + carry;
            *digit = static_cast<char>('0' + twice % 10);
            carry = twice / 10;
        }
        if (carry != 0) {
            digits.insert(digits.begin(), static_cast<char>('0' + carry));
        }
    }
    return digits;
}

// A decimal number: digits times ten to the exponent.
struct Decimal {
    std::uint64_t digits;
    int exponent;
};

std::size_t digitCount(std::uint64_t digits) {
    return std::to_string(digits).size();
}

// The magnitude correctly rounded to `count` significant digits.
std::optional<Decimal> roundedTo(double magnitude, int count) {
    // "d.<16 digits>e+308" and a decimal point of a few bytes, whatever the locale.
    std::array<char, 48> buffer{};
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.*e", count - 1, magnitude);
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
        return std::nullopt;
    }
    const std::string_view printed(buffer.data(), static_cast<std::size_t>(length));
    const std::size_t e = printed.find('e');
    if (e == std::string_view::npos) {
        return std::nullopt;
    }
    Decimal rounded{0, 0};
    for (const char c : printed.substr(0, e)) {
        if (c >= '0' && c <= '9') {
            rounded.digits = rounded.digits * 10 + static_cast<std::uint64_t>(c - '0');
        }
    }
    std::string_view exponent = printed.substr(e + 1);
    if (!exponent.empty() && exponent.front() == '+') {
        exponent.remove_prefix(1);
    }
    const auto [end, error] =
        std::from_chars(exponent.data(), exponent.data() + exponent.size(), rounded.exponent);
    if (error != std::errc() || end != exponent.data() + exponent.size()) {
        return std::nullopt;
    }
    rounded.exponent -= count - 1;
    return rounded;
}

bool readsBackAs(const Decimal& decimal, double magnitude) {
    // No decimal point, so no locale can change how this reads.
    const std::string text =
        std::to_string(decimal.digits) + 'e' + std::to_string(decimal.exponent);
    return std::strtod(text.c_str(), nullptr) == magnitude;
}

// A decimal of `count` significant digits that reads back as the magnitude, if there is one.
// The correctly rounded one is tried first; next to a power of two, where the doubles below lie
// closer together than those above, its neighbour may read back when it does not.
std::optional<Decimal> readableDecimal(double magnitude, int count) {
    const std::optional<Decimal> rounded = roundedTo(magnitude, count);
    if (!rounded) {
        return std::nullopt;
    }
    for (const std::uint64_t digits : {rounded->digits, rounded->digits - 1, rounded->digits + 1}) {
        const Decimal candidate{digits, rounded->exponent};
        if (digitCount(digits) == static_cast<std::size_t>(count) &&
            readsBackAs(candidate, magnitude)) {
            return candidate;
        }
    }
    return std::nullopt;
}

// The fewest significant digits that read back as the magnitude. Where some count does, every
// larger one does too, so the count is found by bisection; max_digits10 always does.
std::optional<Decimal> shortestDecimal(double magnitude) {
    if (magnitude == 0) {
        return Decimal{0, 0};
    }
    int fewest = 1;
    int most = std::numeric_limits<double>::max_digits10;
    std::optional<Decimal> found = readableDecimal(magnitude, most);
    while (found && fewest < most) {
        const int middle = fewest + (most - fewest) / 2;
        if (std::optional<Decimal> shorter = readableDecimal(magnitude, middle)) {
            found = shorter;
            most = middle;
        } else {
            fewest = middle + 1;
        }
    }
    return found;
}

} // namespace

std::optional<std::string> numberText(double number) {
    if (!std::isfinite(number)) {
        return std::nullopt;
    }
    const double magnitude = std::fabs(number);
    const std::optional<Decimal> shortest = shortestDecimal(magnitude);
    if (!shortest) {
        return std::nullopt;
    }
    std::string significand = std::to_string(shortest->digits);
    int exponent = shortest->exponent;
    while (significand.size() > 1 && significand.back() == '0') {
        significand.pop_back();
        ++exponent;
    }
    // From here on the value is significand[0].significand[1...] times ten to the exponent.
    const auto digits = static_cast<int>(significand.size());
    exponent += digits - 1;

    std::string scientific = significand.substr(0, 1);
    if (digits > 1) {
        scientific += '.';
        scientific += significand.substr(1);
    }
    scientific += exponent < 0 ? "e-" : "e+";
    const int exponentMagnitude = exponent < 0 ? -exponent : exponent;
    if (exponentMagnitude < 10) {
        scientific += '0';
    }
    scientific += std::to_string(exponentMagnitude);

    std::string text = std::signbit(number) ? "-" : "";
    if (exponent >= digits - 1) {
        // A whole number. Plainly it has exponent + 1 digits, its exact ones rather than the
        // significand padded with zeros; they are worked out only where that form is chosen.
        if (static_cast<std::size_t>(exponent) + 1 > scientific.size()) {
            text += scientific;
        } else {
            text += magnitude == 0 ? "0" : wholeDigits(magnitude);
        }
    } else if (exponent >= 0) {
        const auto point = static_cast<std::size_t>(exponent) + 1;
        const std::string plain = significand.substr(0, point) + '.' + significand.substr(point);
        text += plain.size() <= scientific.size() ? plain : scientific;
    } else {
        const std::string plain =
            "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + significand;
        text += plain.size() <= scientific.size() ? plain : scientific;
    }
    return text;
}

} // namespace orvane::platform
