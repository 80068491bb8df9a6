#include "platform/xdg/mime/file_type.h"

#include "platform/explanation.h"
#include "platform/xdg/files/read_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace orvane::xdg {
namespace {

// GIO sniffs at most this many bytes however far the database's magic reaches, and this
// many where the database has no magic at all: enough for the disk-image and DTS-HD rules.
constexpr std::size_t sniffCap = 16384;
// A magic match at least this sure decides even against every type of the name.
constexpr unsigned decisivePriority = 80;
// An empty regular file, and data that was read but is empty, are this type; as sniffed data
// it is as sure as any match can be.
constexpr std::string_view emptyType = "application/x-zerosize";
constexpr unsigned emptyPriority = 100;

constexpr std::string_view unknownType = "application/octet-stream";
constexpr std::string_view textType = "text/plain";
constexpr std::string_view desktopType = "application/x-desktop";

using Bytes = std::span<const std::byte>;

namespace explanation = platform::explanation;

std::string joined(const std::vector<std::string>& types) {
    std::string text;
    for (const std::string& type : types) {
        text += text.empty() ? "" : ", ";
        text += type;
    }
    return text;
}

void explainGlobs(std::string_view fileName, const std::vector<GlobMatch>& matches,
                  const std::vector<std::string>& named) {
    if (fileName.empty()) {
        explanation::say("file name: there is none to match");
        return;
    }
    if (matches.empty()) {
        explanation::say("file name: " + explanation::quoted(fileName) + " matches no glob");
    }
    for (std::size_t i = 0; i < matches.size(); ++i) {
        const GlobMatch& match = matches[i];
        // The pass over the name as written finds again what the pass over it in lower case
        // found.
        if (std::any_of(matches.begin(), matches.begin() + static_cast<long>(i),
                        [&](const GlobMatch& earlier) {
                            return earlier.type == match.type && earlier.pattern == match.pattern &&
                                   earlier.cache == match.cache;
                        })) {
            continue;
        }
        explanation::say("glob: " + explanation::quoted(match.pattern) + " gives " + match.type +
                         " (weight " + std::to_string(match.weight) + ", " +
                         (match.caseSensitive ? "case-sensitive" : "any case") + "), in " +
                         match.cache);
    }
    if (named.size() == 1) {
        explanation::say("file name: settles the type: " + named.front());
    } else if (named.size() > 1) {
        explanation::say("file name: gives " + std::to_string(named.size()) +
                         " types, best first: " + joined(named) + "; the content decides");
    } else if (!matches.empty()) {
        explanation::say("file name: gives no type; the content decides");
    }
}

void explainRule(const MimeDatabase::Sniffed& sniffed, const SniffRule& rule) {
    std::string where = "at offset " + std::to_string(rule.rangeStart);
    if (rule.rangeLength > 1) {
        where = "at an offset from " + std::to_string(rule.rangeStart) + " to " +
                std::to_string(std::uint64_t{rule.rangeStart} + rule.rangeLength - 1);
    }
    std::string line = "magic: " + sniffed.type + " (priority " + std::to_string(sniffed.priority) +
                       "): " + explanation::quoted(rule.value) + " " + where;
    if (rule.masked) {
        line += ", masked";
    }
    if (rule.nested > 0) {
        line += ", and a nested rule below it";
    }
    explanation::say(line + ", in " + rule.cache);
}

// The database's own fallback looks this far into content for a sign of binary data.
constexpr std::size_t textProbeLength = 128;

// The database's fallback: no control character but tab, line feed and carriage return among
// the first bytes. DEL and bytes above 0x7f pass.
bool startsLikeText(Bytes data) {
    const Bytes probe = data.first(std::min(data.size(), textProbeLength));
    return std::none_of(probe.begin(), probe.end(), [](std::byte byte) {
        const auto c = static_cast<unsigned char>(byte);
        return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
    });
}

// GIO's looks_like_text: no control character anywhere but tab, line feed, form feed,
// carriage return and backspace. A vertical tab or DEL fails; bytes above 0x7f pass.
bool looksLikeText(Bytes data) {
    return std::none_of(data.begin(), data.end(), [](std::byte byte) {
        const auto c = static_cast<unsigned char>(byte);
        const bool control = c < 0x20 || c == 0x7f;
        return control && c != '\t' && c != '\n' && c != '\f' && c != '\r' && c != '\b';
    });
}

// What the content says, as g_content_type_guess sniffs it.
std::optional<MimeDatabase::Sniffed> sniffContent(bool hasName, Bytes data,
                                                  const MimeDatabase& database) {
    std::optional<MimeDatabase::Sniffed> sniffed;
    const bool explaining = explanation::wanted();
    if (data.empty()) {
        sniffed = MimeDatabase::Sniffed{std::string(emptyType), emptyPriority};
        if (explaining) {
            explanation::say("content: empty: " + sniffed->type);
        }
    } else if (explaining) {
        SniffRule rule;
        sniffed = database.sniff(data, &rule);
        if (sniffed) {
            explainRule(*sniffed, rule);
        } else {
            explanation::say("magic: no rule matches");
        }
    } else {
        sniffed = database.sniff(data);
    }
    if (!sniffed) {
        const bool text = startsLikeText(data) || looksLikeText(data);
        if (explaining) {
            explanation::say(text ? "text check: no control characters where text has none: "
                                    "text/plain"
                                  : "text check: control characters that text does not hold: "
                                    "not text");
        }
        if (text) {
            sniffed = MimeDatabase::Sniffed{std::string(textType), 0};
        }
    }
    // Content never makes a file a launcher: only its name can.
    if (hasName && sniffed && sniffed->type == desktopType) {
        sniffed->type = textType;
        if (explaining) {
            explanation::say("content: a desktop entry's, but only a name makes a launcher: "
                             "text/plain");
        }
    }
    return sniffed;
}

// The choice between the types of the name (other than exactly one) and the content.
std::string decide(const std::vector<std::string>& named, bool hasName, std::optional<Bytes> data,
                   const MimeDatabase& database) {
    std::optional<MimeDatabase::Sniffed> sniffed;
    if (data) {
        sniffed = sniffContent(hasName, *data, database);
    }
    const bool explaining = explanation::wanted();
    if (named.empty()) {
        if (explaining) {
            explanation::say(sniffed ? "choice: the content's type, as the name gives none"
                                     : "choice: " + std::string(unknownType) +
                                           ", as neither the name nor the content gives a type");
        }
        return sniffed ? sniffed->type : std::string(unknownType);
    }
    if (sniffed) {
        if (sniffed->priority >= decisivePriority) {
            if (explaining) {
                explanation::say("choice: the content's " + sniffed->type + ", whose priority " +
                                 std::to_string(sniffed->priority) + " (at least " +
                                 std::to_string(decisivePriority) + ") wins over the name's types");
            }
            return sniffed->type;
        }
        for (const std::string& type : named) {
            if (database.isSubclass(type, sniffed->type)) {
                if (explaining) {
                    explanation::say("choice: the name's " + type + ", the first of them that is " +
                                     sniffed->type + " or a kind of it");
                }
                return type;
            }
        }
    }
    if (explaining) {
        explanation::say("choice: the name's best type, " + named.front() +
                         (sniffed ? ", as none of them is " + sniffed->type + " or a kind of it"
                                  : ", as the content gives no type"));
    }
    return named.front();
}

std::optional<std::string_view> inodeType(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "inode/directory";
    }
    if (S_ISCHR(mode)) {
        return "inode/chardevice";
    }
    if (S_ISBLK(mode)) {
        return "inode/blockdevice";
    }
    if (S_ISFIFO(mode)) {
        return "inode/fifo";
    }
    if (S_ISSOCK(mode)) {
        return "inode/socket";
    }
    return std::nullopt;
}

// What the file is, before its type is looked for.
void explainFile(const std::string& path, bool statusKnown, bool link, bool brokenLink,
                 const struct stat& status) {
    std::string kind;
    if (!statusKnown) {
        kind = "cannot be looked at (permission denied): its name alone may type it";
    } else if (brokenLink) {
        kind = "a symbolic link that leads nowhere: inode/symlink";
    } else if (S_ISDIR(status.st_mode)) {
        kind = "a folder: inode/directory";
    } else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) {
        kind = S_ISCHR(status.st_mode) ? "a character device: inode/chardevice"
                                       : "a block device: inode/blockdevice";
    } else if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) {
        kind = S_ISFIFO(status.st_mode) ? "a named pipe: inode/fifo" : "a socket: inode/socket";
    } else if (S_ISREG(status.st_mode) && status.st_size == 0) {
        kind = "an empty file: application/x-zerosize, whatever its name";
    } else {
        kind = "a file of " + std::to_string(status.st_size) + " bytes";
    }
    explanation::say("file: " + path + " is " + (link && !brokenLink ? "a link to " : "") + kind);
}

std::string_view baseName(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos || path.size() == 1 ? path : path.substr(slash + 1);
}

} // namespace

std::optional<std::string> contentTypeOfFile(const std::string& path,
                                             const MimeDatabase& database) {
    // 1. The file itself, or where it is a symbolic link what it points to; a link that
    //    cannot be followed is a link. A path refused for permission is still typed by its
    //    name, as GIO does; any other failure leaves it without a type.
    struct stat status {};
    const bool statusKnown = ::lstat(path.c_str(), &status) == 0;
    const int statusError = errno;
    const bool explaining = explanation::wanted();
    if (!statusKnown && statusError != EACCES) {
        if (explaining) {
            explanation::say("file: " + path + " cannot be looked at (" +
                             std::strerror(statusError) + "): it has no type");
        }
        return std::nullopt;
    }
    const bool link = statusKnown && S_ISLNK(status.st_mode);
    const bool brokenLink = link && ::stat(path.c_str(), &status) != 0;
    if (explaining) {
        explainFile(path, statusKnown, link, brokenLink, status);
    }

    std::string type;
    if (brokenLink) {
        type = "inode/symlink";
    } else if (const std::optional<std::string_view> kind =
                   statusKnown ? inodeType(status.st_mode) : std::nullopt) {
        // 2. Anything but a regular file is typed by its kind and never opened.
        type = *kind;
    } else if (statusKnown && S_ISREG(status.st_mode) && status.st_size == 0) {
        // 3. An empty file is of the empty type whatever its name, and is not read: /proc
        //    files, which claim size 0, never are.
        type = emptyType;
    } else {
        // 4. The name decides alone where it matches exactly one type; otherwise the first
        //    bytes are sniffed. A file that cannot be read is left to its name.
        type = guessContentType(
            baseName(path), [&path](std::size_t limit) { return readFilePrefix(path, limit); },
            database);
    }

    // 5. The canonical name, where one cache calls the type an alias of another.
    std::string canonical = database.unalias(type);
    if (explaining) {
        if (canonical != type) {
            explanation::say("alias: " + type + " is another name of " + canonical);
        }
        explanation::say("type: " + canonical);
    }
    return canonical;
}

std::string guessContentType(std::string_view fileName, const ContentReader& readContent,
                             const MimeDatabase& database) {
    const bool explaining = explanation::wanted();
    std::vector<GlobMatch> matches;
    const std::vector<std::string> named =
        fileName.empty() ? std::vector<std::string>{}
                         : database.typesForFileName(fileName, explaining ? &matches : nullptr);
    if (explaining) {
        explainGlobs(fileName, matches, named);
    }
    if (named.size() == 1) {
        return named.front();
    }
    const std::size_t extent = database.maxExtent();
    const std::size_t limit = extent == 0 ? sniffCap : std::min(extent, sniffCap);
    const std::optional<std::vector<std::byte>> data = readContent(limit);
    if (explaining) {
        explanation::say(data ? "content: " + std::to_string(data->size()) +
                                    " first bytes read, of at most " + std::to_string(limit)
                              : std::string("content: cannot be read"));
    }
    return decide(named, !fileName.empty(),
                  data ? std::optional<Bytes>(Bytes(*data)) : std::nullopt, database);
}

} // namespace orvane::xdg
