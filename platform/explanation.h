#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace orvane::platform::explanation {

// Where the account's text goes, a piece at a time.
using Writer = std::function<void(std::string_view text)>;

namespace detail {
// The account being written; null in every run that was not asked for one.
inline Writer* writer = nullptr;
} // namespace detail

// Whether this run writes an account of how its answer was reached. Each line of it is built
// only behind this test, so that a run not asked for one pays for the tests alone.
[[nodiscard]] inline bool wanted() noexcept {
    return detail::writer != nullptr;
}

// Begins the account: the lines said from now on go to `writer`, in pieces of a few
// kilobytes, until `finish`.
void start(Writer writer);
// Writes what is still held, and ends the account.
void finish();

// One fact of the account, on a line of its own: fixed words and values, each value given
// through `quoted`. A byte that is not printable UTF-8, or that marks or controls the
// direction of text, is written as \xNN, so that what a file or a path holds cannot pass for
// anything else. Past maxAccountBytes the lines are counted, and `finish` says how many.
void say(std::string_view line);

// The name of the limit `constant` as the account writes it: the compiler holds it to a
// constant in scope, so that the name cannot drift from the limit.
#define ORVANE_LIMIT_NAME(constant) (static_cast<void>(constant), std::string_view(#constant))

// Tells, once a run, that the limit `name` (ORVANE_LIMIT_NAME) cut what the query reads or lists:
// `what` says what was left out.
void capReached(std::string_view name, std::string_view what);

// `text` in double quotes, as every value taken from a file, a path, a name or the
// environment is written: `"` and `\` are escaped inside as \" and \\, and what is not
// printable as \xNN.
std::string quoted(std::string_view text);

} // namespace orvane::platform::explanation
