#pragma once

#include "platform/result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::xdg {

// A file in the Desktop Entry format (desktop files, mimeapps.list, mimeinfo.cache): groups of
// key=value lines. Values are kept as written; the accessors unescape them. A key is named in
// the accessors as written in the file, "Name" or "Name[de]".
class KeyFile {
  public:
    struct Entry {
        std::string key;    // "Key[]", with empty brackets, is a key of its own
        std::string locale; // the part in brackets of Key[locale], or empty
        std::string value;  // raw, still escaped
    };
    struct Group {
        std::string name;
        std::vector<Entry> entries; // in file order; of a repeated key, the last one counts
    };

    // Fails, naming the line, where a line is neither blank, a comment, a group header nor a
    // key=value pair, where a pair comes before the first group, where a group or key name is
    // malformed, where the first group gives an Encoding other than UTF-8, or where a line is
    // longer than any real one. A group named twice is one group, at its first place.
    static platform::Result<KeyFile> parse(std::string_view text);

    [[nodiscard]] const std::vector<Group>& groups() const { return groups_; }
    [[nodiscard]] const Group* group(std::string_view name) const;

    // The value, unescaped (\s \n \t \r \\; any other escape kept as written, a trailing
    // backslash dropped); nothing when missing or not UTF-8.
    [[nodiscard]] std::optional<std::string> string(std::string_view group,
                                                    std::string_view key) const;
    // The localized value that the first of `languages` to have one selects, trying for each
    // lang_COUNTRY@MODIFIER, lang_COUNTRY, lang@MODIFIER, lang (each first with the .CODESET
    // where the name has one); a variant that is not UTF-8 is passed over; nothing when none
    // matches.
    [[nodiscard]] std::optional<std::string>
    localeString(std::string_view group, std::string_view key,
                 const std::vector<std::string>& languages) const;
    // A ';'-separated list ("\;" is a literal semicolon); a trailing ';' adds no element.
    [[nodiscard]] std::optional<std::vector<std::string>> stringList(std::string_view group,
                                                                     std::string_view key) const;
    // "true" or "false" (also "1" and "0"); nothing for anything else.
    [[nodiscard]] std::optional<bool> boolean(std::string_view group, std::string_view key) const;

  private:
    std::vector<Group> groups_;
};

// The key of an entry as the file writes it: "Name" or "Name[de]".
std::string writtenKey(const KeyFile::Entry& entry);

} // namespace orvane::xdg
