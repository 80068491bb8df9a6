// Builds values from arbitrary bytes and writes them as JSON: the writer must never crash,
// must fail exactly where a text is not UTF-8 or a number is not finite, and what it writes
// must be valid UTF-8 with no raw control character that reads back, through the tests' own
// JSON reader, as the value written. The UTF-8 checks and the reader share no code with the
// writer.
#include "platform/json.h"
#include "platform/value.h"
#include "tests/support/json_reader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using orvane::platform::Member;
using orvane::platform::Value;

// The writer recurses once per level; the values it is given come from the program, a few
// levels deep, so the fuzzer builds no deeper than that bound.
constexpr std::size_t maxDepth = 16;
// Each text, key or element count is one byte long at most, to keep inputs small.
constexpr std::size_t maxTextLength = 255;

class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    [[nodiscard]] bool done() const { return at_ >= size_; }
    std::uint8_t byte() { return done() ? 0 : data_[at_++]; }

    std::string text() {
        // The length byte is read first: what is left is counted after it.
        const std::size_t wanted = byte();
        const std::size_t length = std::min({wanted, maxTextLength, size_ - at_});
        std::string out(reinterpret_cast<const char*>(data_ + at_), length);
        at_ += length;
        return out;
    }

    double number() {
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < sizeof bits; ++i) {
            bits = (bits << 8U) | byte();
        }
        double out = 0;
        std::memcpy(&out, &bits, sizeof out);
        return out;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A list or dictionary under construction.
struct Open {
    bool isDictionary;
    std::size_t remaining;
    Value::List elements;
    Value::Dictionary members;
    std::string pendingKey;
};

// Builds one value from the input, noting whether the writer is bound to fail on some part.
class Builder {
  public:
    explicit Builder(Reader& in) : in_(in) {}
    Value build();
    [[nodiscard]] bool writerMustFail() const { return mustFail_; }

  private:
    Value leaf(std::uint8_t kind);
    void note(bool fails) { mustFail_ = mustFail_ || fails; }

    Reader& in_;
    bool mustFail_ = false;
};

Value Builder::leaf(std::uint8_t kind) {
    switch (kind % 3U) {
    case 0: {
        std::string text = in_.text();
        note(!orvane::testing::isUtf8(text));
        return Value(std::move(text));
    }
    case 1:
        return Value((in_.byte() & 1U) != 0);
    default: {
        const double number = in_.number();
        note(!std::isfinite(number));
        return Value(number);
    }
    }
}

// An explicit stack, so that no input can make the builder recurse.
Value Builder::build() {
    std::vector<Open> stack;
    while (true) {
        std::string key;
        if (!stack.empty() && stack.back().isDictionary) {
            key = in_.text();
            note(!orvane::testing::isUtf8(key));
        }
        const std::uint8_t kind = in_.byte();
        Value value = Value(false);
        if (kind >= 0xC0U && stack.size() < maxDepth && !in_.done()) {
            stack.push_back(Open{(kind & 1U) != 0, in_.byte() % 8U, {}, {}, std::move(key)});
            if (stack.back().remaining > 0) {
                continue;
            }
            key = std::move(stack.back().pendingKey);
            value = stack.back().isDictionary ? Value(Value::Dictionary{}) : Value(Value::List{});
            stack.pop_back();
        } else {
            value = leaf(kind);
        }
        // Attach the finished value, closing every container that it completes.
        while (true) {
            if (stack.empty()) {
                return value;
            }
            Open& top = stack.back();
            if (top.isDictionary) {
                top.members.push_back(Member{std::move(key), std::move(value)});
            } else {
                top.elements.push_back(std::move(value));
            }
            if (--top.remaining > 0 && !in_.done()) {
                break;
            }
            key = std::move(top.pendingKey);
            value =
                top.isDictionary ? Value(std::move(top.members)) : Value(std::move(top.elements));
            stack.pop_back();
        }
    }
}

// Whether the reader's value is the one the writer was given: same kinds, texts, booleans,
// numbers bit for bit, elements and members in order. The values are at most maxDepth deep.
bool sameValue(const orvane::testing::JsonValue& read, const Value& written) {
    using Kind = orvane::testing::JsonValue::Kind;
    switch (written.kind()) {
    case Value::Kind::Text:
        return read.kind == Kind::String && read.text == *written.text();
    case Value::Kind::Boolean:
        return read.kind == Kind::Boolean && read.boolean == *written.boolean();
    case Value::Kind::Number:
        return read.kind == Kind::Number && std::bit_cast<std::uint64_t>(read.number) ==
                                                std::bit_cast<std::uint64_t>(*written.number());
    case Value::Kind::List: {
        const Value::List& elements = *written.list();
        if (read.kind != Kind::Array || read.elements.size() != elements.size()) {
            return false;
        }
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (!sameValue(read.elements[i], elements[i])) {
                return false;
            }
        }
        return true;
    }
    case Value::Kind::Dictionary: {
        const Value::Dictionary& members = *written.dictionary();
        if (read.kind != Kind::Object || read.members.size() != members.size()) {
            return false;
        }
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (read.members[i].key != members[i].key ||
                !sameValue(read.members[i].value, members[i].value)) {
                return false;
            }
        }
        return true;
    }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in(data, size);
    Builder builder(in);
    const Value value = builder.build();
    const orvane::platform::Result<std::string> json = orvane::platform::writeJson(value);
    if (json.ok() == builder.writerMustFail()) {
        std::abort();
    }
    if (json.ok()) {
        const std::string& out = *json;
        if (!orvane::testing::isUtf8(out) || std::any_of(out.begin(), out.end(), [](char c) {
                return static_cast<unsigned char>(c) < 0x20U;
            })) {
            std::abort();
        }
        const std::optional<orvane::testing::JsonValue> read = orvane::testing::parseJson(out);
        if (!read || !sameValue(*read, value)) {
            std::abort();
        }
    }
    return 0;
}
