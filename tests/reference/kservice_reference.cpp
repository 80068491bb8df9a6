// What KService 5 answers for a MIME type, printed in the tool's own output format, so that the
// two can be compared byte for byte.
//
//   kservice_reference TYPE...      one listing a line for each TYPE, in order: what
//                                   KApplicationTrader::queryByMimeType gives, the default first
//   kservice_reference --file PATH  the listing of the type Qt gives the file
//
// The tool types a file as GIO does, so the tests ask for gio_reference --type's answer; --file
// shows where Qt's own typing would answer otherwise. The answer comes from the KSycoca cache of
// XDG_CACHE_HOME, which kbuildsycoca5 must have built for the same environment; the cache's hash
// seed decides the order of ties.

#include <KApplicationTrader>
#include <KService>
#include <QCoreApplication>
#include <QMimeDatabase>
#include <QString>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

void appendJsonString(std::string& out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    out += '"';
    for (const char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '/':
            out += "\\/";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                const auto byte = static_cast<unsigned char>(c);
                out += "\\u00";
                out += "0123456789abcdef"[byte >> 4U];
                out += "0123456789abcdef"[byte & 0xfU];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

std::string listing(const QString& type) {
    std::string out = "[";
    bool first = true;
    for (const KService::Ptr& service : KApplicationTrader::queryByMimeType(type)) {
        if (!first) {
            out += ',';
        }
        out += "{\"path\":";
        appendJsonString(out, service->entryPath());
        out += ",\"name\":";
        appendJsonString(out, service->name());
        out += first ? ",\"isDefault\":true}" : ",\"isDefault\":false}";
        first = false;
    }
    out += "]\n";
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: kservice_reference <mime-type>... | --file <path>\n", stderr);
        return 1;
    }
    QCoreApplication application(argc, argv);
    if (argc == 3 && std::string_view(argv[1]) == "--file") {
        const QString type = QMimeDatabase().mimeTypeForFile(QString::fromUtf8(argv[2])).name();
        std::fputs(listing(type).c_str(), stdout);
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        std::fputs(listing(QString::fromUtf8(argv[i])).c_str(), stdout);
    }
    return 0;
}
