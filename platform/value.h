#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orvane::platform {

struct Member;

// A property-list-like value: what bundle information yields and what the JSON writer takes.
// Text is held as UTF-8 bytes; whether they are valid is checked only where it matters (JSON).
class Value {
  public:
    using List = std::vector<Value>;
    // Insertion-ordered, so a record built key by key is written in that order.
    using Dictionary = std::vector<Member>;

    enum class Kind { Text, Boolean, Number, List, Dictionary };

    // Defined below, once Member is complete: a list or dictionary of an incomplete type
    // cannot be built inside the class.
    Value(std::string text);
    Value(const char* text);
    Value(bool boolean);
    Value(double number);
    Value(int number);
    Value(List list);
    Value(Dictionary dictionary);

    [[nodiscard]] Kind kind() const { return static_cast<Kind>(data_.index()); }

    [[nodiscard]] const std::string* text() const { return std::get_if<std::string>(&data_); }
    [[nodiscard]] const bool* boolean() const { return std::get_if<bool>(&data_); }
    [[nodiscard]] const double* number() const { return std::get_if<double>(&data_); }
    [[nodiscard]] const List* list() const { return std::get_if<List>(&data_); }
    [[nodiscard]] const Dictionary* dictionary() const { return std::get_if<Dictionary>(&data_); }

    friend bool operator==(const Value&, const Value&);

  private:
    std::variant<std::string, bool, double, List, Dictionary> data_;
};

struct Member {
    std::string key;
    Value value;

    friend bool operator==(const Member&, const Member&) = default;
};

inline Value::Value(std::string text) : data_(std::move(text)) {}
inline Value::Value(const char* text) : data_(std::string(text)) {}
inline Value::Value(bool boolean) : data_(boolean) {}
inline Value::Value(double number) : data_(number) {}
inline Value::Value(int number) : data_(static_cast<double>(number)) {}
inline Value::Value(List list) : data_(std::move(list)) {}
inline Value::Value(Dictionary dictionary) : data_(std::move(dictionary)) {}

} // namespace orvane::platform
