#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>

namespace orvane::xdg {

// A line of a desktop file longer than any real one (a MimeType list runs to a few KiB) is
// passed over as if it were not there, so that one such line costs the file nothing else.
inline constexpr std::size_t maxKeyFileLineLength = std::size_t{64} * 1024;
// Lists and caches are read with their lines whole: update-desktop-database writes one line
// per type naming every application of it, tens of kilobytes where thousands claim a type,
// and a line dropped would change the answer. Their size cap bounds them.
inline constexpr std::size_t wholeLines = std::numeric_limits<std::size_t>::max();

// The keys a reader gives, as written ("Name[de]"): a few bytes of each key mark it, so a key
// whose mark is not set is certainly not asked for, and a reader passes its line over with
// only the checks that the file's validity needs. A set mark may still belong to another key:
// callers compare the keys they are given.
class KeyFilter {
  public:
    // No key at all; add() makes room for some.
    KeyFilter() = default;
    static KeyFilter everyKey();
    void add(std::string_view key) {
        firstBytes_[key.empty() ? 0 : static_cast<unsigned char>(key.front())] = true;
        slots_.set(slotOf(key));
    }
    // Whether a key that starts with `byte` may be asked for: false rules it out.
    [[nodiscard]] bool mayStartWith(unsigned char byte) const { return firstBytes_[byte]; }
    [[nodiscard]] bool mayHold(std::string_view key) const {
        return key.empty() ? slots_.test(0)
                           : firstBytes_[static_cast<unsigned char>(key.front())] &&
                                 slots_.test(slotOf(key));
    }

  private:
    static constexpr std::size_t slotCount = 4096;
    // The length and the bytes at both ends and in the middle: keys differ in those where
    // they are alike elsewhere ("Name[de]" and "Name[fr]", "text/plain" and "text/html").
    static std::size_t slotOf(std::string_view key) {
        if (key.size() < 2) {
            return key.size();
        }
        const auto byteAt = [key](std::size_t i) {
            return static_cast<std::size_t>(static_cast<unsigned char>(key[i]));
        };
        const std::size_t size = key.size();
        const std::size_t mixed = size ^ byteAt(0) << 2U ^ byteAt(size / 2) << 4U ^
                                  byteAt(size - 2) << 6U ^ byteAt(size - 1) << 1U;
        return mixed % slotCount;
    }
    // The first bytes alone rule out most keys of a desktop file with one look-up.
    std::array<bool, 256> firstBytes_{};
    std::bitset<slotCount> slots_;
};

// Reads a file in the Desktop Entry format (desktop files, mimeapps.list, mimeinfo.cache) in
// place, one group header or key=value pair at a time, as GKeyFile's g_key_file_load_from_data
// parses it, without making a copy of any of it. Its views point into the text, which must outlive
// them.
//
// The desktop's reader refuses a whole file for one line that is neither blank, a comment, a
// group header nor a key=value pair, for a pair before the first group, for a malformed group
// or key name, and for an Encoding other than UTF-8 in the first group. So a caller reads to
// the end, and trusts what it picked out only where failed() is false then. A pair that the
// filter rules out is checked all the same, and only not given.
class KeyFileReader {
  public:
    // Lines longer than `maxLineLength` are passed over.
    explicit KeyFileReader(std::string_view text, const KeyFilter* filter = nullptr,
                           std::size_t maxLineLength = maxKeyFileLineLength)
        : text_(text), filter_(filter), maxLineLength_(maxLineLength),
          hasNul_(text.find('\0') != std::string_view::npos) {}

    // Steps to the next group header or pair; false at the end of the text and at the first
    // line that fails the file.
    bool next();
    // The keys given from here on (the filter must outlive the reader); every key where null.
    void setFilter(const KeyFilter* filter) { filter_ = filter; }

    [[nodiscard]] bool failed() const { return failed_; }
    // Where the first line passed over for its length starts in the text, where one was.
    [[nodiscard]] std::optional<std::size_t> firstLongLine() const { return firstLongLine_; }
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
    // Reads the line that starts at position_; true where it is a header or a pair given.
    bool readNextLine();
    // The common shape of a pair ("Key=value", "Key[locale]=value"), read in one pass over
    // the text; nothing, with nothing read, where the line has another shape.
    std::optional<bool> readPlainPair();
    bool readLine(std::string_view line);
    bool openGroup(std::string_view line);
    std::optional<bool> readPair(std::string_view line);
    [[nodiscard]] static bool wanted(const KeyFilter& filter, std::string_view written);
    // Whether the pair fails the file: an Encoding of the first group other than UTF-8.
    [[nodiscard]] bool badEncoding(std::string_view written, std::string_view value) const;
    void setPair(std::string_view written, std::string_view name, std::string_view locale,
                 std::string_view value);
    // Passes over the plain pairs from position_ on that the filter rules out.
    void skipUnwantedPairs();

    std::string_view text_;
    const KeyFilter* filter_;
    std::size_t maxLineLength_;
    std::size_t position_ = 0;
    bool hasNul_;
    bool failed_ = false;
    bool openedGroup_ = false;
    bool hasGroup_ = false;
    std::optional<std::size_t> firstLongLine_;
    std::string_view group_;
    std::string_view firstGroup_;
    std::string_view writtenKey_;
    std::string_view keyName_;
    std::string_view locale_;
    std::string_view value_;
};

} // namespace orvane::xdg
