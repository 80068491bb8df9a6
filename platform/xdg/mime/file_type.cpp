#include "platform/xdg/mime/file_type.h"

#include "platform/explanation.h"
#include "platform/xdg/files/read_file.h"
#include "platform/xdg/mime/file_type_account.h"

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
std::optional<MimeDatabase::Sniffed>
sniffContent(bool hasName, Bytes data, const MimeDatabase& database, TypeRecord* record) {
    std::optional<MimeDatabase::Sniffed> sniffed;
    SniffedBy by = SniffedBy::Emptiness;
    if (data.empty()) {
        sniffed = MimeDatabase::Sniffed{std::string(emptyType), emptyPriority};
    } else {
        sniffed = database.sniff(data, record != nullptr ? &record->rule : nullptr);
        by = SniffedBy::Magic;
    }
    if (!sniffed) {
        const bool text = startsLikeText(data) || looksLikeText(data);
        by = text ? SniffedBy::TextCheck : SniffedBy::NoTextCheck;
        if (text) {
            sniffed = MimeDatabase::Sniffed{std::string(textType), 0};
        }
    }
    // Content never makes a file a launcher: only its name can.
    const bool desktop = hasName && sniffed && sniffed->type == desktopType;
    if (desktop) {
        sniffed->type = textType;
    }
    if (record != nullptr) {
        record->sniffedBy = by;
        record->sniffed = sniffed;
        record->desktopAsText = desktop;
    }
    return sniffed;
}

// The choice between the types of the name (other than exactly one) and the content.
std::pair<std::string, TypeChoice> choose(const std::vector<std::string>& named,
                                          const std::optional<MimeDatabase::Sniffed>& sniffed,
                                          const MimeDatabase& database) {
    if (named.empty()) {
        return sniffed ? std::pair{sniffed->type, TypeChoice::ContentAsNoName}
                       : std::pair{std::string(unknownType), TypeChoice::Unknown};
    }
    if (sniffed) {
        if (sniffed->priority >= decisivePriority) {
            return {sniffed->type, TypeChoice::DecisiveContent};
        }
        for (const std::string& type : named) {
            if (database.isSubclass(type, sniffed->type)) {
                return {type, TypeChoice::NameKindOfContent};
            }
        }
    }
    return {named.front(), TypeChoice::NameBest};
}

std::string decide(const std::vector<std::string>& named, bool hasName, std::optional<Bytes> data,
                   const MimeDatabase& database, TypeRecord* record) {
    std::optional<MimeDatabase::Sniffed> sniffed;
    if (data) {
        sniffed = sniffContent(hasName, *data, database, record);
    }
    auto [type, choice] = choose(named, sniffed, database);
    if (record != nullptr) {
        record->choice = choice;
    }
    return type;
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
    // What was decided and why, where an account is written.
    std::optional<TypeRecord> record;
    if (platform::explanation::wanted()) {
        record.emplace();
        record->path = path;
    }
    // 1. The file itself, or where it is a symbolic link what it points to; a link that
    //    cannot be followed is a link. A path refused for permission is still typed by its
    //    name, as GIO does; any other failure leaves it without a type.
    struct stat status {};
    const bool statusKnown = ::lstat(path.c_str(), &status) == 0;
    const int statusError = errno;
    const bool link = statusKnown && S_ISLNK(status.st_mode);
    const bool brokenLink = link && ::stat(path.c_str(), &status) != 0;
    const std::optional<std::string_view> kind =
        statusKnown && !brokenLink ? inodeType(status.st_mode) : std::nullopt;
    if (record) {
        record->statusKnown = statusKnown;
        record->statusError = statusError;
        record->link = link;
        record->brokenLink = brokenLink;
        record->status = status;
        record->kindType = kind;
    }
    if (!statusKnown && statusError != EACCES) {
        if (record) {
            explainFileType(*record, decisivePriority);
        }
        return std::nullopt;
    }

    std::string type;
    if (brokenLink) {
        type = "inode/symlink";
    } else if (kind) {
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
            database, record ? &*record : nullptr);
    }

    // 5. The canonical name, where one cache calls the type an alias of another.
    std::string canonical = database.unalias(type);
    if (record) {
        record->type = type;
        record->canonical = canonical;
        explainFileType(*record, decisivePriority);
    }
    return canonical;
}

std::string guessContentType(std::string_view fileName, const ContentReader& readContent,
                             const MimeDatabase& database, TypeRecord* record) {
    std::vector<GlobMatch>* matches = record != nullptr ? &record->matches : nullptr;
    const std::vector<std::string> named = fileName.empty()
                                               ? std::vector<std::string>{}
                                               : database.typesForFileName(fileName, matches);
    if (record != nullptr) {
        record->fileName = fileName;
        record->named = named;
        record->choice = TypeChoice::NameAlone;
    }
    if (named.size() == 1) {
        return named.front();
    }
    const std::size_t extent = database.maxExtent();
    const std::size_t limit = extent == 0 ? sniffCap : std::min(extent, sniffCap);
    const std::optional<std::vector<std::byte>> data = readContent(limit);
    if (record != nullptr) {
        record->contentAsked = true;
        record->contentLimit = limit;
        record->contentRead = data ? std::optional<std::size_t>(data->size()) : std::nullopt;
    }
    return decide(named, !fileName.empty(),
                  data ? std::optional<Bytes>(Bytes(*data)) : std::nullopt, database, record);
}

} // namespace orvane::xdg
