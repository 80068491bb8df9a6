#pragma once

#include <cstddef>
#include <string_view>

namespace orvane::xdg {

// A line longer than any real one (a MimeType or mimeinfo.cache list runs to a few KiB) is
// passed over as if it were not there, so that one such line costs the file nothing else.
inline constexpr std::size_t maxKeyFileLineLength = std::size_t{64} * 1024;

// Reads a file in the Desktop Entry format (desktop files, mimeapps.list, mimeinfo.cache) in
// place, one group header or key=value pair at a time, as the desktop's own reader parses it,
// without making a copy of any of it. Its views point into the text, which must outlive them.
//
// The desktop's reader refuses a whole file for one line that is neither blank, a comment, a
// group header nor a key=value pair, for a pair before the first group, for a malformed group
// or key name, and for an Encoding other than UTF-8 in the first group. So a caller reads to
// the end, and trusts what it picked out only where failed() is false then.
class KeyFileReader {
  public:
    explicit KeyFileReader(std::string_view text)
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
