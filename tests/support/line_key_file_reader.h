#pragma once

#include "platform/xdg/desktop/key_file_reader.h"

#include <cstddef>
#include <string_view>

namespace orvane::xdg {

// The key-file reader written the plain way: one line cut out at a time, then read byte by
// byte, with no scan that spans lines and no shortcut for the common shapes of a line. The
// tests hold the product's reader to it: both must give the same headers, pairs and
// failures for every text.
class LineKeyFileReader {
  public:
    explicit LineKeyFileReader(std::string_view text)
        : rest_(text), hasNul_(text.find('\0') != std::string_view::npos) {}

    // Steps to the next group header or pair; false at the end of the text and at the first
    // line that fails the file.
    bool next() {
        while (!failed_ && !rest_.empty()) {
            if (readNextLine()) {
                return true;
            }
        }
        return false;
    }

    [[nodiscard]] bool failed() const { return failed_; }
    // Whether the line just read opened a group; otherwise it was a pair.
    [[nodiscard]] bool openedGroup() const { return openedGroup_; }
    // The name of the group the last line belongs to. A group named again later goes on
    // where it left off, so callers that want one group compare names, not positions.
    [[nodiscard]] std::string_view group() const { return group_; }
    [[nodiscard]] bool inFirstGroup() const { return group_ == firstGroup_; }

    // Of a pair: the key as written ("Name[de]"), its name ("Name") and locale ("de", or
    // empty; "Name[]" is a name of its own), and the value as written, still escaped.
    [[nodiscard]] std::string_view writtenKey() const { return writtenKey_; }
    [[nodiscard]] std::string_view keyName() const { return keyName_; }
    [[nodiscard]] std::string_view locale() const { return locale_; }
    [[nodiscard]] std::string_view value() const { return value_; }

  private:
    // Reads the line that the rest of the text starts with; true where it is a header or a pair.
    bool readNextLine();
    bool readLine(std::string_view line);
    bool openGroup(std::string_view line);
    bool readPair(std::string_view line);

    std::string_view rest_;
    bool hasNul_;
    bool failed_ = false;
    bool openedGroup_ = false;
    bool hasGroup_ = false;
    std::string_view group_;
    std::string_view firstGroup_;
    std::string_view writtenKey_;
    std::string_view keyName_;
    std::string_view locale_;
    std::string_view value_;
};

} // namespace orvane::xdg
