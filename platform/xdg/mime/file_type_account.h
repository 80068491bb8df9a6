#pragma once

#include "platform/xdg/mime/mime_database.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace orvane::xdg {

// How the content was sniffed: not at all, empty, by a magic rule, or by the check for text.
enum class SniffedBy { Nothing, Emptiness, Magic, TextCheck, NoTextCheck };

// How the type was chosen between the name's types and the content's.
enum class TypeChoice {
    ByKind,            // not a regular file, a broken link, or an empty file
    NameAlone,         // exactly one type of the name
    ContentAsNoName,   // the name gives none, the content one
    Unknown,           // neither gives one
    DecisiveContent,   // the content's priority wins over the name
    NameKindOfContent, // the first type of the name that is the content's or a kind of it
    NameBest,          // the name's best type
};

// What decided a file's type and why, handed over by the lookup for the account of a query.
struct TypeRecord {
    std::string path;
    // What lstat said, and where it failed, errno.
    bool statusKnown = false;
    int statusError = 0;
    bool link = false;
    bool brokenLink = false;
    struct stat status {};
    // The type of a file that is no regular file, as its kind gives it.
    std::optional<std::string_view> kindType;
    // The name's globs and types, best first.
    std::string_view fileName;
    std::vector<GlobMatch> matches;
    std::vector<std::string> named;
    // The content, where it was asked for: how much was read, of how much at most.
    bool contentAsked = false;
    std::optional<std::size_t> contentRead;
    std::size_t contentLimit = 0;
    SniffedBy sniffedBy = SniffedBy::Nothing;
    std::optional<MimeDatabase::Sniffed> sniffed;
    SniffRule rule;
    // A desktop entry's content, taken as text.
    bool desktopAsText = false;
    TypeChoice choice = TypeChoice::ByKind;
    std::string type;
    std::string canonical;
};

// The account of the file's type, from its record: the file, the globs, the content, the
// choice and the canonical name.
void explainFileType(const TypeRecord& record, unsigned decisivePriority);

} // namespace orvane::xdg
