#pragma once

#include <string>
#include <utility>
#include <variant>

namespace orvane::platform {

// What went wrong, as a sentence fit for standard error, and what it is about where naming
// that helps the reader find it, for a line of its own (or nothing).
struct Error {
    std::string description;
    std::string detail;
};

// A value, or an Error that says why there is none: how an operation fails where a person
// reads why. Writing the JSON is the one such: a value it cannot write ends the run with the
// reason on standard error. ARCHITECTURE.md says how the rest of the code fails.
template <typename T> class Result {
  public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    [[nodiscard]] bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<T>(state_); }
    const T& value() const& { return std::get<T>(state_); }
    T&& value() && { return std::get<T>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    [[nodiscard]] const Error& error() const { return std::get<Error>(state_); }

  private:
    std::variant<T, Error> state_;
};

} // namespace orvane::platform
