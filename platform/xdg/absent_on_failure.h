#pragma once

#include <new>
#include <utility>

namespace orvane::xdg {

// Runs `read`, one file's worth of work; where memory runs out on the way the file counts as
// absent, as a broken one does, instead of ending the query. `absent` is what the caller
// takes for that.
template <typename Read, typename Answer>
Answer absentWhereMemoryRunsOut(Read&& read, Answer absent) {
    try {
        return std::forward<Read>(read)();
    } catch (const std::bad_alloc&) {
        return absent;
    }
}

} // namespace orvane::xdg
