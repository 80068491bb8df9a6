// Must fail the Darwin-target check at deployment target 12.0: the C++ runtime of macOS 12
// has no floating-point to_chars.
#include <array>
#include <charconv>

std::size_t writesADouble(double number) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    return static_cast<std::size_t>(result.ptr - buffer.data());
}
