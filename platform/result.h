#pragma once

#include <string>
#include <utility>
#include <variant>

namespace orvane::platform {

// How an operation says that it failed, everywhere in the program:
// - Where no one is told why, it gives `std::optional<T>`, empty on failure, or where it yields
//   nothing a [[nodiscard]] bool, false on failure. Every read of the registry is such: a file
//   that is missing, unreadable or broken counts as absent and the query goes on without it,
//   so a reason would be built only to be dropped.
// - Where a person reads why, it gives `Result<T>`, whose Error is that sentence. Writing the
//   JSON is the one: a value it cannot write ends the run with the reason on standard error.

// What went wrong, as a sentence fit for standard error.
struct Error {
    std::string description;
};

// A value, or an Error that says why there is none.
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
