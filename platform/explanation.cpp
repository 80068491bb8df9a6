#include "platform/explanation.h"

#include "platform/utf8.h"

#include <array>
#include <optional>
#include <set>

namespace orvane::platform::explanation {
namespace {

// The account is written as it grows, in pieces of this size, so that a registry of
// thousands of applications holds no more of it than this.
constexpr std::size_t pieceSize = std::size_t{16} * 1024;

// Bytes of the account: one line for each file, list line and application a query looks at,
// which a hostile registry makes a great many of. A real account is a few kilobytes; past this
// the lines are counted, not written.
constexpr std::size_t maxAccountBytes = std::size_t{4} << 20U;

std::string pending;
std::optional<Writer> active;
std::set<std::string, std::less<>> capsTold;
std::size_t accountBytesLeft = maxAccountBytes;
std::size_t linesLeftOut = 0;

bool printable(char32_t c) {
    // C0 and C1 controls, DEL, and the line and paragraph separators, which would break a line;
    // the marks and controls of bidirectional text, which would show a line other than its bytes.
    const bool bidirectional = c == 0x200e || c == 0x200f || c == 0x061c ||
                               (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
    return c >= 0x20 && c != 0x7f && !(c >= 0x80 && c < 0xa0) && c != 0x2028 && c != 0x2029 &&
           !bidirectional;
}

// Writes `text` with what is not printable text as \xNN, a byte each; inside a value, also `"`
// and `\\` as \" and \\\\, so that the value cannot end its quotes or forge an escape.
void appendEscaped(std::string& out, std::string_view text, bool value) {
    static constexpr std::array<char, 16> hex{'0', '1', '2', '3', '4', '5', '6', '7',
                                              '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    while (!text.empty()) {
        if (value && (text.front() == '\\' || text.front() == '"')) {
            out += '\\';
            out += text.front();
            text.remove_prefix(1);
            continue;
        }
        const std::optional<CodePoint> point = decodeUtf8(text);
        if (point && printable(point->value)) {
            out.append(text.substr(0, point->length));
            text.remove_prefix(point->length);
            continue;
        }
        // A control character, or a byte that starts no code point: each byte on its own.
        const std::size_t length = point ? point->length : 1;
        for (const char c : text.substr(0, length)) {
            const auto byte = static_cast<unsigned char>(c);
            out += "\\x";
            out += hex[byte >> 4U];
            out += hex[byte & 0xfU];
        }
        text.remove_prefix(length);
    }
}

} // namespace

void start(Writer writer) {
    active = std::move(writer);
    detail::writer = &*active;
}

void finish() {
    if (detail::writer != nullptr && linesLeftOut > 0) {
        pending += "cap reached: maxAccountBytes: " + std::to_string(linesLeftOut) +
                   (linesLeftOut == 1 ? " line" : " lines") + " of the account left out\n";
    }
    if (detail::writer != nullptr && !pending.empty()) {
        (*detail::writer)(pending);
    }
    pending.clear();
    capsTold.clear();
    accountBytesLeft = maxAccountBytes;
    linesLeftOut = 0;
    detail::writer = nullptr;
    active.reset();
}

void say(std::string_view line) {
    if (detail::writer == nullptr) {
        return;
    }
    const std::size_t before = pending.size();
    appendEscaped(pending, line, false);
    pending += '\n';
    const std::size_t written = pending.size() - before;
    if (written > accountBytesLeft || linesLeftOut > 0) {
        pending.resize(before);
        ++linesLeftOut;
        return;
    }
    accountBytesLeft -= written;
    if (pending.size() >= pieceSize) {
        (*detail::writer)(pending);
        pending.clear();
    }
}

void capReached(std::string_view name, std::string_view what) {
    if (detail::writer == nullptr || !capsTold.emplace(name).second) {
        return;
    }
    say("cap reached: " + std::string(name) + ": " + std::string(what));
}

std::string quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    appendEscaped(out, text, true);
    out += '"';
    return out;
}

} // namespace orvane::platform::explanation
