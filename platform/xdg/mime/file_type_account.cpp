#include "platform/xdg/mime/file_type_account.h"

#include "platform/explanation.h"

#include <algorithm>
#include <cstring>

namespace orvane::xdg {
namespace {

namespace explanation = platform::explanation;
using explanation::quoted;

std::string joined(const std::vector<std::string>& types) {
    std::string text;
    for (const std::string& type : types) {
        text += text.empty() ? "" : ", ";
        text += quoted(type);
    }
    return text;
}

// What the file is, before its type is looked for.
void explainFile(const TypeRecord& record) {
    const std::string path = quoted(record.path);
    if (!record.statusKnown && record.statusError != EACCES) {
        explanation::say("file: " + path + " cannot be looked at (" +
                         std::strerror(record.statusError) + "): it has no type");
        return;
    }
    std::string kind;
    const mode_t mode = record.status.st_mode;
    if (!record.statusKnown) {
        kind = "cannot be looked at (permission denied): its name alone may type it";
    } else if (record.brokenLink) {
        kind = "a symbolic link that leads nowhere: inode/symlink";
    } else if (record.kindType) {
        kind = S_ISDIR(mode)    ? "a folder: "
               : S_ISCHR(mode)  ? "a character device: "
               : S_ISBLK(mode)  ? "a block device: "
               : S_ISFIFO(mode) ? "a named pipe: "
                                : "a socket: ";
        kind += *record.kindType;
    } else if (S_ISREG(mode) && record.status.st_size == 0) {
        kind = "an empty file: application/x-zerosize, whatever its name";
    } else {
        kind = "a file of " + std::to_string(record.status.st_size) + " bytes";
    }
    explanation::say("file: " + path + " is " +
                     (record.link && !record.brokenLink ? "a link to " : "") + kind);
}

void explainGlobs(const TypeRecord& record) {
    const std::vector<GlobMatch>& matches = record.matches;
    const std::vector<std::string>& named = record.named;
    if (record.fileName.empty()) {
        explanation::say("file name: there is none to match");
        return;
    }
    if (matches.empty()) {
        explanation::say("file name: " + quoted(record.fileName) + " matches no glob");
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
        explanation::say("glob: " + quoted(match.pattern) + " gives " + quoted(match.type) +
                         " (weight " + std::to_string(match.weight) + ", " +
                         (match.caseSensitive ? "case-sensitive" : "any case") + "), in " +
                         quoted(match.cache));
    }
    if (named.size() == 1) {
        explanation::say("file name: settles the type: " + quoted(named.front()));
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
    std::string line = "magic: " + quoted(sniffed.type) + " (priority " +
                       std::to_string(sniffed.priority) + "): " + quoted(rule.value) + " " + where;
    if (rule.masked) {
        line += ", masked";
    }
    if (rule.nested > 0) {
        line += ", and a nested rule below it";
    }
    explanation::say(line + ", in " + quoted(rule.cache));
}

void explainContent(const TypeRecord& record) {
    explanation::say(record.contentRead ? "content: " + std::to_string(*record.contentRead) +
                                              " first bytes read, of at most " +
                                              std::to_string(record.contentLimit)
                                        : std::string("content: cannot be read"));
    switch (record.sniffedBy) {
    case SniffedBy::Nothing:
        break;
    case SniffedBy::Emptiness:
        explanation::say("content: empty: application/x-zerosize");
        break;
    case SniffedBy::Magic:
        if (record.sniffed) {
            explainRule(*record.sniffed, record.rule);
        }
        break;
    case SniffedBy::TextCheck:
    case SniffedBy::NoTextCheck:
        explanation::say("magic: no rule matches");
        explanation::say(record.sniffedBy == SniffedBy::TextCheck
                             ? "text check: no control characters where text has none: "
                               "text/plain"
                             : "text check: control characters that text does not hold: "
                               "not text");
        break;
    }
    if (record.desktopAsText) {
        explanation::say("content: a desktop entry's, but only a name makes a launcher: "
                         "text/plain");
    }
}

void explainChoice(const TypeRecord& record, unsigned decisivePriority) {
    const std::string sniffedType = record.sniffed ? quoted(record.sniffed->type) : "";
    switch (record.choice) {
    case TypeChoice::ByKind:
    case TypeChoice::NameAlone:
        return;
    case TypeChoice::ContentAsNoName:
        explanation::say("choice: the content's type, as the name gives none");
        return;
    case TypeChoice::Unknown:
        explanation::say("choice: application/octet-stream, as neither the name nor the content "
                         "gives a type");
        return;
    case TypeChoice::DecisiveContent:
        explanation::say("choice: the content's " + sniffedType + ", whose priority " +
                         std::to_string(record.sniffed->priority) + " (at least " +
                         std::to_string(decisivePriority) + ") wins over the name's types");
        return;
    case TypeChoice::NameKindOfContent:
        explanation::say("choice: the name's " + quoted(record.type) +
                         ", the first of them that is " + sniffedType + " or a kind of it");
        return;
    case TypeChoice::NameBest:
        explanation::say("choice: the name's best type, " + quoted(record.type) +
                         (record.sniffed
                              ? ", as none of them is " + sniffedType + " or a kind of it"
                              : ", as the content gives no type"));
        return;
    }
}

} // namespace

void explainFileType(const TypeRecord& record, unsigned decisivePriority) {
    explainFile(record);
    if (!record.statusKnown && record.statusError != EACCES) {
        return;
    }
    if (record.choice != TypeChoice::ByKind) {
        explainGlobs(record);
    }
    if (record.contentAsked) {
        explainContent(record);
    }
    explainChoice(record, decisivePriority);
    if (record.canonical != record.type) {
        explanation::say("alias: " + quoted(record.type) + " is another name of " +
                         quoted(record.canonical));
    }
    explanation::say("type: " + quoted(record.canonical));
}

} // namespace orvane::xdg
