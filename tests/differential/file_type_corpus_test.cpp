/*
 * Asks two programs the type of the same files and reports each path on which they part. The
 * library answers inside the test process through a loaded MimeDatabase, while GIO answers from a
 * reference program started once per file, so the folders given to the loader and the variables
 * given to the program must describe the same databases. Two tests write sample files and oddities
 * into a temporary tree, pass all the paths through compare() and accept no difference. The third
 * reads its paths from a list and accepts a small share of differences.
 */
#include "platform/xdg/mime/file_type.h"
#include "platform/xdg/mime/mime_database.h"
#include "tests/support/process.h"
#include "tests/support/test_mime_types.h"
#include "tests/support/xdg_tree.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

// The file's type as orvane's library answers it and as GIO does (the reference program's
// --type mode), on the same files and the same MIME database.
namespace orvane::testing {
namespace {

// The share of a listed corpus on which the two must agree.
constexpr double requiredAgreement = 0.98;
// Where the machine's own MIME database lives.
constexpr const char* systemDataDir = "/usr/share";

// Takes unsigned values so that bytes above 0x7f, such as 0x89, can be written in braces without a
// narrowing error. The length comes from the range, so zero bytes inside or at the end are kept.
std::string bytes(std::initializer_list<unsigned char> values) {
    return {values.begin(), values.end()};
}

// A few signature bytes of a format, filed under a name that tells it and one that lies.
struct Sample {
    // Also the sample's folder and the name of its copy without an extension, so it must be a
    // valid file name and differ from the other labels written to the same tree.
    const char* label;
    std::string content;
    const char* tellingName;
    const char* misleadingName;
};

// The entries come in near pairs that sit on either side of a limit, so changing a length by one
// can turn a case into its neighbour.
std::vector<Sample> samples() {
    // Sixteen bytes, eight given and eight zero. The two ELF samples append their own bytes after
    // it, so the 2 or 3 that tells an executable from a library lands at offset 16.
    const std::string elfHeader = bytes({0x7f, 'E', 'L', 'F', 2, 1, 1, 0}) + std::string(8, '\0');
    // The first word stands at offset 0 and the second at 5004, beyond the first 4096 bytes. A
    // reader that stops at 4 KiB sees only the first of them.
    std::string dtsHd(6000, '\0');
    dtsHd.replace(0, 4, "\x7f\xfe\x80\x01", 4);
    dtsHd.replace(5004, 4, "\x64\x58\x20\x25", 4);
    // One 512-byte header block with only the member name and the magic at offset 257 filled in.
    // The counts 9 and 8 include the closing NUL of each field.
    std::string tar(512, '\0');
    tar.replace(0, 9, "file.txt\0", 9);
    tar.replace(257, 8, "ustar  \0", 8);
    // Content with a NUL inside is built with an explicit length, because a bare literal would end
    // at the first one: the zip sample would keep 5 of its 8 bytes. Some literals are split
    // because a hex escape swallows following hex digits, as the f of "ftyp" would be after \x18.
    // For the limits, 127 letters put the control byte last within the first 128 bytes and 128
    // letters put it just outside; a form feed and 16383 letters fill 16384 bytes, so the NUL
    // after them is the first byte past 16 KiB.
    return {
        {"png", bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13}) + "IHDR",
         "image.png", "image.pdf"},
        {"jpeg", bytes({0xff, 0xd8, 0xff, 0xe0, 0, 0x10}) + std::string("JFIF\0", 5), "photo.jpg",
         "photo.txt"},
        {"gif", std::string("GIF89a\x01\x00\x01\x00", 10), "anim.gif", "anim.png"},
        {"bmp", "BM" + std::string(12, '\0') + bytes({40, 0, 0, 0}), "picture.bmp", "picture.ts"},
        {"tiff", std::string("II*\0", 4) + bytes({8, 0, 0, 0}), "scan.tif", "scan.zip"},
        {"pdf", "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n", "document.pdf", "document.png"},
        {"postscript", "%!PS-Adobe-3.0\n", "print.ps", "print.pdf"},
        {"zip", std::string("PK\x03\x04\x14\0\0\0", 8), "archive.zip", "archive.gif"},
        {"gzip", bytes({0x1f, 0x8b, 8, 0, 0, 0, 0, 0, 0, 3}), "data.gz", "data.txt"},
        {"bzip2", "BZh91AY&SY", "data.bz2", "data.m"},
        {"xz", bytes({0xfd, '7', 'z', 'X', 'Z', 0}), "data.xz", "data.pdf"},
        {"7z", bytes({'7', 'z', 0xbc, 0xaf, 0x27, 0x1c}), "data.7z", "data.jpg"},
        {"tar", tar, "bundle.tar", "bundle.txt"},
        {"elf-executable", elfHeader + bytes({2, 0, 0x3e, 0}), "tool.elf", "tool.txt"},
        {"elf-library", elfHeader + bytes({3, 0, 0x3e, 0}), "libthing.so", "libthing.png"},
        {"sqlite", std::string("SQLite format 3\0", 16), "store.sqlite", "store.txt"},
        {"ogg-vorbis", std::string("OggS\0\x02", 6) + std::string(22, '\0') + "\x01vorbis",
         "song.ogg", "song.ts"},
        {"flac", std::string("fLaC\0\0\0\x22", 8), "song.flac", "song.txt"},
        {"wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16), "sound.wav", "sound.avi"},
        {"mp3", std::string("ID3\x03\0\0\0\0\0\0", 10), "song.mp3", "song.ogg"},
        {"mp4",
         std::string("\0\0\0\x18"
                     "ftypmp42\0\0\0\0",
                     16),
         "clip.mp4", "clip.mkv"},
        {"matroska", bytes({0x1a, 0x45, 0xdf, 0xa3}), "clip.mkv", "clip.txt"},
        {"rtf", "{\\rtf1\\ansi hello}", "letter.rtf", "letter.png"},
        {"shell-script", "#!/bin/sh\necho hello\n", "run.sh", "run.png"},
        {"python-script", "#!/usr/bin/env python3\nprint('hello')\n", "run.py", "run.txt"},
        {"xml", "<?xml version=\"1.0\"?>\n<root><item/></root>\n", "data.xml", "data.jpg"},
        {"svg",
         "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1\"/>\n",
         "drawing.svg", "drawing.txt"},
        {"xml-namespace-only",
         "<?xml version=\"1.0\"?>\n<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"/>\n",
         "track.gpx", "track.ts"},
        {"html", "<!DOCTYPE html>\n<html><head><title>t</title></head><body></body></html>\n",
         "page.html", "page.c"},
        {"json", "{\"key\": [1, 2, 3]}\n", "data.json", "data.png"},
        {"c-source", "#include <stdio.h>\nint main(void) { return 0; }\n", "main.c", "main.pdf"},
        {"desktop-entry", "[Desktop Entry]\nType=Application\nExec=true\n", "app.desktop",
         "app.txt"},
        {"utf8-text",
         "Caf\xc3\xa9 cr\xc3\xa8me br\xc3\xbbl\xc3\xa9"
         "e\nna\xc3\xafve\n",
         "notes.txt", "notes.png"},
        {"text-with-escape", "\x1b[1mbold\x1b[0m\n", "log.txt", "log.png"},
        {"text-with-del", "text\x7f\n", "del.txt", "del.png"},
        {"text-with-vertical-tab", "ab\vcd\n", "tab.txt", "tab.png"},
        {"backspace-then-del", "\btext\x7f", "bs.txt", "bs.ts"},
        {"control-past-128-bytes", std::string(128, 'a') + "\x01", "late.txt", "late.ts"},
        {"control-within-128-bytes", std::string(127, 'a') + "\x01", "early.txt", "early.ts"},
        {"binary-blob", bytes({0, 1, 2, 3, 0xfe, 0xff, 0x10, 0x80}), "blob.bin", "blob.txt"},
        {"text-past-the-cap", std::string(5000, 'a') + "\x01", "long.txt", "long.ts"},
        // A form feed leaves the verdict to the full text check, which reads 16 KiB.
        {"nul-past-4-kib", "\f" + std::string(5000, 'a') + std::string(1, '\0'), "late.txt",
         "late.png"},
        {"nul-past-16-kib", "\f" + std::string(16383, 'a') + std::string(1, '\0'), "later.txt",
         "later.png"},
        {"dts-hd-sync-past-4-kib", dtsHd, "track.dtshd", "track.png"},
    };
}

// Short signatures for the database that the test compiles itself. All share the misleading name
// x.dual, which works because each sample gets its own folder. DEEP stands at offset 4 in one
// sample and at 4096 in another, the first byte past 4 KiB.
std::vector<Sample> testDatabaseSamples() {
    return {
        {"picture", "PIC!data", "x.pic", "x.dual"},
        {"sure", "SURE", "x.sure", "x.dual"},
        {"likely", "LIKE", "x.likely", "x.dual"},
        {"deep-near", "    DEEP", "x.deep", "x.dual"},
        {"deep-far", std::string(4096, 'a') + "DEEP\x01", "x.deep", "x.dual"},
        {"launcher", "[Desktop Entry]\nExec=true\n", "x.desktop", "x.dual"},
        {"words", "plain words\n", "x.txt", "x.dual"},
        {"binary", bytes({1, 2, 3}), "x.bin", "x.dual"},
    };
}

std::string gioType(const std::string& path, const Environment& environment) {
    const RunResult result = run(GIO_REFERENCE_BINARY, {"--type", path}, environment);
    // A failed run throws instead of returning an empty type, which could otherwise pass for
    // agreement with a file that orvane gives no type.
    if (result.exitStatus != 0) {
        throw std::runtime_error("the GIO reference failed on " + path);
    }
    std::string type = result.out;
    // Removes one line end at most, so any further output stays visible as a difference. The empty
    // check comes first because back() on an empty string is undefined.
    if (!type.empty() && type.back() == '\n') {
        type.pop_back();
    }
    return type;
}

// No type becomes the empty string, which equals GIO's answer only when the reference program
// prints nothing but a line end or nothing at all.
std::string orvaneType(const std::string& path, const xdg::MimeDatabase& database) {
    return xdg::contentTypeOfFile(path, database).value_or("");
}

struct Difference {
    std::string path;
    std::string orvane;
    std::string gio;
};

// Starts every entry on a new line, so an empty list prints nothing. It is found from inside
// googletest's message code by argument-dependent lookup, because Difference, the vector's element
// type, lives in this namespace.
std::ostream& operator<<(std::ostream& out, const std::vector<Difference>& differences) {
    for (const Difference& difference : differences) {
        out << "\n  " << difference.path << ": orvane \"" << difference.orvane << "\", GIO \""
            << difference.gio << "\"";
    }
    return out;
}

// Keeps the order of `paths`. The two answers are compared as exact text, so an alias of the same
// type counts as a difference.
std::vector<Difference> compare(const std::vector<std::string>& paths,
                                const xdg::MimeDatabase& database, const Environment& environment) {
    std::vector<Difference> differences;
    for (const std::string& path : paths) {
        Difference answer{path, orvaneType(path, database), gioType(path, environment)};
        if (answer.orvane != answer.gio) {
            differences.push_back(std::move(answer));
        }
    }
    return differences;
}

// Each sample under its telling name, its misleading name and no extension.
std::vector<std::string> writeSamples(const TempTree& tree, const std::vector<Sample>& list) {
    std::vector<std::string> paths;
    for (const Sample& sample : list) {
        // One folder per sample keeps equal names apart: late.txt belongs to two samples, and
        // song.ogg tells the truth for one and lies for another. The png sample becomes
        // samples/png/image.png, samples/png/image.pdf and samples/png/png.
        const std::string dir = std::string("samples/") + sample.label + "/";
        paths.push_back(tree.write(dir + sample.tellingName, sample.content));
        paths.push_back(tree.write(dir + sample.misleadingName, sample.content));
        paths.push_back(tree.write(dir + sample.label, sample.content));
    }
    return paths;
}

// Leaves a socket inode at `path`. bind() creates it and closing the descriptor does not remove
// it, so no process has to keep listening. The parent folder must exist and the path must be free.
std::string boundSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its closing NUL too, hence >= and not >. A deep temporary folder can
    // reach this limit.
    if (fd < 0 || path.size() >= sizeof address.sun_path) {
        throw std::runtime_error("cannot make a socket at " + path);
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(fd);
    if (bound != 0) {
        throw std::runtime_error("cannot bind " + path + ": " + std::strerror(errno));
    }
    return path;
}

// Files that are no format at all: kinds of inode, links, empty and missing files.
std::vector<std::string> writeOddities(const TempTree& tree) {
    // The braces are evaluated left to right, so the folder odd exists before the socket is bound
    // in it. The two loop links point at each other and never resolve, and odd/empty/child has a
    // regular file as its parent. link.txt reaches its target only if samples() was written to the
    // same tree. /proc/self/status reports size 0 yet has content to read.
    return {
        tree.mkdir("odd/folder.png"),
        tree.mkfifo("odd/pipe.png"),
        boundSocket(tree.path("odd/socket")),
        tree.symlink("nowhere.png", "odd/broken.png"),
        tree.symlink("loop-b", "odd/loop-a"),
        tree.symlink("loop-a", "odd/loop-b"),
        tree.symlink("../samples/png/image.png", "odd/link.txt"),
        tree.write("odd/empty.png", ""),
        tree.write("odd/empty", ""),
        tree.path("odd/missing.png"),
        tree.path("odd/empty/child"),
        "/dev/null",
        "/proc/self/status",
    };
}

bool systemDatabaseInstalled() {
    // The word struct is needed because the function stat hides the type of the same name.
    struct stat status {};
    return ::stat((std::string(systemDataDir) + "/mime/mime.cache").c_str(), &status) == 0;
}

// GIO and orvane on the machine's MIME database with an empty user data folder.
struct SystemSetup {
    // Must stay the first member: members are initialised in declaration order, and both the
    // environment and the database are built from this tree's folders.
    XdgTree xdg;
    Environment environment;
    xdg::MimeDatabase database;
    SystemSetup()
        : environment(systemEnvironment(xdg)),
          database(xdg::MimeDatabase::load({xdg.dataHome, systemDataDir})) {}

    // Static because it runs while the object is still being built, so it can use only the tree
    // passed in. It replaces XDG_DATA_DIRS as a whole, which leaves the machine's folder as the
    // only system one, as in the list given to load().
    static Environment systemEnvironment(const XdgTree& xdg) {
        Environment environment = xdg.environment();
        environment["XDG_DATA_DIRS"] = systemDataDir;
        return environment;
    }
};

TEST(FileTypeDifferential, SamplesOnTheSystemDatabase) {
    if (!systemDatabaseInstalled()) {
        GTEST_SKIP() << "no MIME database in " << systemDataDir;
    }
    SystemSetup setup;
    std::vector<std::string> paths = writeSamples(setup.xdg.tree, samples());
    // Follows writeSamples() because odd/link.txt leads to the png sample.
    const std::vector<std::string> odd = writeOddities(setup.xdg.tree);
    paths.insert(paths.end(), odd.begin(), odd.end());
    const std::vector<Difference> differences = compare(paths, setup.database, setup.environment);
    EXPECT_TRUE(differences.empty()) << differences;
}

TEST(FileTypeDifferential, SamplesOnATestCompiledDatabase) {
    if (!findSystemProgram("update-mime-database")) {
        GTEST_SKIP() << "update-mime-database is not installed (Debian package shared-mime-info)";
    }
    XdgTree xdg;
    // Compiling has to come before load(), which would otherwise find no database from this test
    // in the tree.
    xdg.compileMime(mimePackage(testMimeTypes()));
    const xdg::MimeDatabase database =
        xdg::MimeDatabase::load({xdg.dataHome, xdg.systemData, xdg.vendorData});
    std::vector<std::string> paths = writeSamples(xdg.tree, testDatabaseSamples());
    // Both lists fit in one tree because no label occurs in both. This one also supplies the
    // target of odd/link.txt.
    const std::vector<std::string> general = writeSamples(xdg.tree, samples());
    paths.insert(paths.end(), general.begin(), general.end());
    const std::vector<std::string> odd = writeOddities(xdg.tree);
    paths.insert(paths.end(), odd.begin(), odd.end());
    const std::vector<Difference> differences = compare(paths, database, xdg.environment());
    EXPECT_TRUE(differences.empty()) << differences;
}

// A corpus listed in the file that ORVANE_TYPE_CORPUS names, one path a line, typed on the
// machine's database: the agreement figure, the number of distinct types and every difference.
TEST(FileTypeDifferential, AgreementOnAListedCorpus) {
    const char* listFile = std::getenv("ORVANE_TYPE_CORPUS");
    if (listFile == nullptr || *listFile == '\0') {
        GTEST_SKIP() << "set ORVANE_TYPE_CORPUS to a list of paths (bench/type_agreement.py)";
    }
    if (!systemDatabaseInstalled()) {
        GTEST_SKIP() << "no MIME database in " << systemDataDir;
    }
    std::ifstream list(listFile);
    ASSERT_TRUE(list) << "cannot read " << listFile;
    std::vector<std::string> paths;
    for (std::string line; std::getline(list, line);) {
        // Blank lines are dropped, but spaces in a path are kept. A path that itself contains a
        // line break cannot be listed.
        if (!line.empty()) {
            paths.push_back(line);
        }
    }
    // Also guards the division below, where no paths would give 0/0.
    ASSERT_FALSE(paths.empty()) << listFile << " lists no path";

    const SystemSetup setup;
    std::set<std::string> distinctTypes;
    std::vector<Difference> differences;
    // Does the work of compare() again because the types of agreeing files are counted too.
    for (const std::string& path : paths) {
        Difference answer{path, orvaneType(path, setup.database), gioType(path, setup.environment)};
        // Has to come before the move below, which may leave `answer.gio` empty.
        distinctTypes.insert(answer.gio);
        if (answer.orvane != answer.gio) {
            differences.push_back(std::move(answer));
        }
    }
    // A path adds one difference at most, so this cannot wrap below zero. With 1000 paths, 15
    // differences give a share of 0.985, which passes, and 21 give 0.979, which fails.
    const std::size_t agreed = paths.size() - differences.size();
    const double share = static_cast<double>(agreed) / static_cast<double>(paths.size());
    std::cout << "type agreement: " << agreed << " of " << paths.size() << " files (" << std::fixed
              << std::setprecision(2) << 100.0 * share << " in 100), " << distinctTypes.size()
              << " distinct GIO types" << std::endl;
    // Printed on success too, since a passing share can still hide differences worth reading.
    std::cout << "differences:" << differences << std::endl;
    EXPECT_GE(share, requiredAgreement);
}

} // namespace
} // namespace orvane::testing
