#include "platform/explanation.h"

#include "platform/text_for_people.h"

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
    appendForPeople(pending, line, false);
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
    return quotedForPeople(text);
}

} // namespace orvane::platform::explanation
