/*
 * Supplies a table of registry set-ups to the parameterised differential tests. A row's function
 * fills a temporary XDG tree, may change the environment, and returns the path of the file to ask
 * about; the test then indexes the applications and runs the programs on that file. A row with a
 * release says that GLib 2.74 must answer differently from the current one, and a row without a
 * release says that the two must agree. The helpers above the table mostly choose applications so
 * that the resulting listing reveals which type, name or program lookup was used.
 */
#include "tests/differential/registry_case.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Where GLib's answer changed after 2.74, and where every GLib version agrees but a registry
// of hand-written desktop files, games and Wine launchers tests orvane: each case names the
// release of the change. The suite's two tests run them against GLib 2.86 and against 2.74.
namespace orvane::testing {
namespace {

// An executable that does nothing, at `relative` in the tree; returns its path.
std::string programAt(const XdgTree& xdg, const std::string& relative) {
    std::string path = xdg.tree.write(relative, "#!/bin/sh\nexit 0\n");
    // Replaces the mode instead of adding to it, giving 0750. Without the execute bit the file
    // would not count as a program in the Exec and TryExec cases.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec);
    return path;
}

// A second MIME database, in the second system data folder, beside the common one.
void compileVendorMime(const XdgTree& xdg, std::string_view mimeTypeElements) {
    // Writes to a different data folder from the common database, so both are in force and the
    // common types such as text/plain stay known.
    compileMimeDatabase(xdg.vendorData, mimePackage(mimeTypeElements));
}

// A database whose magic reaches past 16 KiB, so that GIO reads the whole of its 16 KiB cap.
constexpr std::string_view deepMagic = R"(
  <mime-type type="application/x-orvane-deep">
    <magic priority="50"><match type="string" offset="0:20000" value="DEEP"/></magic>
  </mime-type>
)";

// The DTS rules of the freedesktop.org database: an HD stream is a core frame followed, up to
// 18725 bytes on, by the HD sync word.
constexpr std::string_view dtsTypes = R"(
  <mime-type type="audio/vnd.dts">
    <magic><match type="big32" value="0x7FFE8001" offset="0"/></magic>
  </mime-type>
  <mime-type type="audio/vnd.dts.hd">
    <magic priority="60">
      <match type="big32" value="0x7FFE8001" offset="0">
        <match type="big32" value="0x64582025" offset="4:18725"/>
      </match>
    </magic>
  </mime-type>
)";

// A DTS core frame with the HD sync word at `hdOffset`.
std::string dtsStream(std::size_t hdOffset) {
    // The 64 extra bytes leave room for the sync word and some filler after it, so 5004 gives a
    // stream of 5068 bytes. `hdOffset` must be at least 4, or the second word would overwrite the
    // first; the rule above also starts its search there.
    std::string bytes(hdOffset + 64, '\0');
    bytes.replace(0, 4, "\x7f\xfe\x80\x01", 4);
    bytes.replace(hdOffset, 4, "\x64\x58\x20\x25", 4);
    return bytes;
}

// One player per type, so the listing shows which of the two rules matched.
void dtsPlayers(const XdgTree& xdg) {
    xdg.addApplication(xdg.systemData, "dts.desktop", "DTS Player", "audio/vnd.dts;");
    xdg.addApplication(xdg.systemData, "dtshd.desktop", "DTS-HD Player", "audio/vnd.dts.hd;");
}

// A hex editor for binary data beside the two text editors.
void editorsAndHexEditor(const XdgTree& xdg) {
    // With an application on each side, the listing shows whether the file was taken for text or
    // for binary data.
    twoEditors(xdg);
    xdg.addApplication(xdg.systemData, "hex.desktop", "Hex Editor", "application/octet-stream;");
}

// Writes `bytes` as the user's mime.cache, which comes before every other database.
void userMimeCache(const XdgTree& xdg, const std::string& bytes) {
    // The bytes go in as given, with no compiler in between, so a case can supply a cache that no
    // tool would produce.
    xdg.tree.write(xdg.dataHome + "/mime/mime.cache", bytes);
}

// Sets the MAX_EXTENT field of the magic section of the compiled cache below `dataDir`.
void setMagicExtent(const std::string& dataDir, std::uint32_t extent) {
    // The cache must have been compiled already: with no file there `bytes` stays empty and the
    // first at() throws. Only four bytes are overwritten and the length stays the same, so every
    // offset stored in the cache still holds.
    const std::string path = dataDir + "/mime/mime.cache";
    std::string bytes;
    {
        // The inner block closes the reading stream before the same file is truncated and
        // rewritten below.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Reads a big-endian number, the byte order of mime.cache on every machine. The bytes 00 00 01
    // 2c give 300. The cast to unsigned char keeps a byte above 0x7f from being sign-extended over
    // the higher ones.
    const auto card32 = [&bytes](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            value = value << 8U | static_cast<unsigned char>(bytes.at(at + i));
        }
        return value;
    };
    // The header word at offset 24 holds the position of the magic section, and the extent is the
    // section's second word. A section at 1000 therefore has its extent at 1004.
    const std::size_t field = card32(24) + std::size_t{4};
    for (std::size_t i = 0; i < 4; ++i) {
        // Writes the highest byte first, by shifts of 24, 16, 8 and 0. An extent of 2 MiB,
        // 0x00200000, becomes 00 20 00 00.
        bytes.at(field + i) = static_cast<char>(extent >> (8U * (3 - i)) & 0xffU);
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// An editor whose desktop file carries `moreLines`, beside the two plain ones.
std::string withEditor(XdgTree& xdg, const std::string& relative, const std::string& lines) {
    // The MimeType line is appended straight after `lines`, so these must end with a line break.
    // The two plain editors keep the listing from being empty when the case expects the extra one
    // to be left out.
    twoEditors(xdg);
    xdg.writeDesktopFile(xdg.systemData, relative, desktopEntry(lines + "MimeType=text/plain;\n"));
    return textFile(xdg);
}

// An editor named by `names` (Name lines), under the locale variables given.
std::string localizedEditor(XdgTree& xdg, Environment& environment, const std::string& names,
                            const std::vector<std::pair<std::string, std::string>>& locale) {
    // Sets only the variables given and leaves the rest of the environment alone. The helper adds
    // no other editor, so the name printed for editor.desktop is what the case is about.
    for (const auto& [variable, value] : locale) {
        environment[variable] = value;
    }
    xdg.writeDesktopFile(xdg.systemData, "editor.desktop",
                         desktopEntry(names + "Exec=app %f\nMimeType=text/plain;\n"));
    return textFile(xdg);
}

// The last value is the release in which the answer moved away from that of 2.74. Leave it out or
// give nullptr where the versions agree, since the test for 2.74 fails on a row marked the wrong
// way round.
const RegistryCase cases[] = {
    // The file's type.
    {"an empty regular file is application/x-zerosize whatever its name",
     [](XdgTree& xdg, Environment&) {
         // Viewer would be listed if the name decided, Empty Files if the size does.
         twoEditors(xdg);
         xdg.addApplication(xdg.systemData, "viewer.desktop", "Viewer", "image/png;");
         xdg.addApplication(xdg.systemData, "empty.desktop", "Empty Files",
                            "application/x-zerosize;");
         return xdg.tree.write("empty.png", "");
     },
     "2.76"},
    {"an empty file with a text name is application/x-zerosize too",
     [](XdgTree& xdg, Environment&) {
         // Here the name points to the text editors, so they would show up if the extension still
         // won.
         twoEditors(xdg);
         xdg.addApplication(xdg.systemData, "empty.desktop", "Empty Files",
                            "application/x-zerosize;");
         return xdg.tree.write("empty.txt", "");
     },
     "2.76"},
    {"the text check looks past 4 KiB: a NUL at byte 5001 makes the file binary",
     [](XdgTree& xdg, Environment&) {
         editorsAndHexEditor(xdg);
         // Compiled only for its reach: the file has no DEEP in it, but the rule's range up to
         // 20000 makes the reader fetch enough bytes to meet the NUL at offset 5001.
         compileVendorMime(xdg, deepMagic);
         // A form feed is binary to the database's quick check, so the full check decides.
         return xdg.tree.write("notes", "\f" + std::string(5000, 'a') + std::string(1, '\0'));
     },
     "2.80"},
    {"the text check stops at 16 KiB: a NUL past it leaves the file text",
     [](XdgTree& xdg, Environment&) {
         editorsAndHexEditor(xdg);
         compileVendorMime(xdg, deepMagic);
         // The form feed and 16383 letters fill 16384 bytes exactly, so the NUL is the first byte
         // after the cap. One letter fewer would bring it inside and turn the answer to binary.
         return xdg.tree.write("notes", "\f" + std::string(16383, 'a') + std::string(1, '\0'));
     }},
    {"magic between 4 KiB and 16 KiB is seen: a DTS-HD stream",
     [](XdgTree& xdg, Environment&) {
         dtsPlayers(xdg);
         compileVendorMime(xdg, dtsTypes);
         // The sync word at 5004 lies past 4 KiB and within 16 KiB, so only a reader with the
         // larger cap can choose the HD player.
         return xdg.tree.write("track", dtsStream(5004));
     },
     "2.80"},
    {"magic past 16 KiB is not seen: a DTS stream",
     [](XdgTree& xdg, Environment&) {
         dtsPlayers(xdg);
         compileVendorMime(xdg, dtsTypes);
         // Offset 17000 is within the rule's own range, which ends at 18725, but past the 16384
         // bytes read. The nested match fails and the plain DTS rule is left.
         return xdg.tree.write("track", dtsStream(17000));
     }},
    {"a mime.cache shorter than its header is skipped",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // A valid version followed by 16 bytes makes 20, while a full header takes 40: 4 for the
         // version and nine offsets of 4. The length is thus the only thing wrong.
         userMimeCache(xdg, std::string("\0\x01\0\x02", 4) + std::string(16, '\0'));
         return textFile(xdg);
     },
     "2.80"},
    {"a mime.cache whose offsets point past its end is skipped",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         std::string cache("\0\x01\0\x02", 4);
         // Fills all nine header offsets with 0x7ffffff0. The file is 104 bytes long, so the
         // header is complete and only following an offset leads outside.
         for (int field = 0; field < 9; ++field) {
             cache += "\x7f\xff\xff\xf0";
         }
         userMimeCache(xdg, cache + std::string(64, '\0'));
         return textFile(xdg);
     },
     "2.80"},
    {"a cycle of sub-class-of types is followed once",
     [](XdgTree& xdg, Environment&) {
         // The name fits the globs of both a and c, while the content fits d, so the parents of
         // the candidates have to be examined. From a that walk goes to b and back to a, and would
         // not end without remembering the types already visited.
         compileVendorMime(xdg, R"(
  <mime-type type="application/x-orvane-a">
    <sub-class-of type="application/x-orvane-b"/>
    <glob pattern="*.cyc"/>
  </mime-type>
  <mime-type type="application/x-orvane-b">
    <sub-class-of type="application/x-orvane-a"/>
  </mime-type>
  <mime-type type="application/x-orvane-c"><glob pattern="*.cyc"/></mime-type>
  <mime-type type="application/x-orvane-d">
    <magic priority="50"><match type="string" offset="0" value="CYCLE"/></magic>
  </mime-type>
)");
         xdg.addApplication(xdg.systemData, "b.desktop", "B Viewer", "application/x-orvane-b;");
         xdg.addApplication(xdg.systemData, "c.desktop", "C Viewer", "application/x-orvane-c;");
         return xdg.tree.write("loop.cyc", "CYCLE\n");
     },
     "2.80"},
    {"a mime.cache whose magic claims to reach past 1 MiB is still used",
     [](XdgTree& xdg, Environment&) {
         compileMimeDatabase(xdg.dataHome, mimePackage(R"(
  <mime-type type="application/x-orvane-far">
    <magic priority="50"><match type="string" offset="0" value="FAR!"/></magic>
  </mime-type>
)"));
         // Has to follow the compilation, which writes the file that is patched here. The claimed
         // extent is 2 MiB although the rule needs only the first 4 bytes, so Far Viewer is listed
         // only if the cache is still used.
         setMagicExtent(xdg.dataHome, 2U << 20);
         xdg.addApplication(xdg.systemData, "far.desktop", "Far Viewer",
                            "application/x-orvane-far;");
         twoEditors(xdg);
         // The two control bytes keep the sample from passing as plain text if the magic is not
         // applied.
         return xdg.tree.write("sample", "FAR!\x01\x02");
     }},

    // Exec, TryExec and Path.
    {"the Exec program is looked for in the Path folder, and can be the default",
     [](XdgTree& xdg, Environment&) {
         // The program is put in this folder alone, so a search limited to PATH would leave the
         // application out. Naming it in mimeapps.list also checks that it can be chosen as the
         // default and not merely listed.
         const std::string folder = xdg.tree.mkdir("opt/tool");
         programAt(xdg, "opt/tool/tool");
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Default Applications]\ntext/plain=tool.desktop\n");
         return withEditor(xdg, "tool.desktop", "Name=Tool\nExec=tool %f\nPath=" + folder + "\n");
     },
     "2.76"},
    {"the TryExec program is looked for in the Path folder",
     [](XdgTree& xdg, Environment&) {
         const std::string folder = xdg.tree.mkdir("opt/tool");
         programAt(xdg, "opt/tool/tool");
         // Exec names a program that is found anyway, so TryExec alone decides whether the entry
         // is shown.
         return withEditor(xdg, "tool.desktop",
                           "Name=Tool\nTryExec=tool\nExec=app %f\nPath=" + folder + "\n");
     },
     "2.76"},
    {"a relative Exec with a slash not found from the working folder is looked for on PATH",
     [](XdgTree& xdg, Environment&) {
         // Joining a PATH folder and tools/helper gives this file. The working folder of the run
         // has no such path, so the first attempt fails.
         programAt(xdg, "bin/tools/helper");
         return withEditor(xdg, "helper.desktop", "Name=Helper\nExec=tools/helper %f\n");
     },
     "2.76"},
    {"with a Path key, ./program is resolved against Path",
     [](XdgTree& xdg, Environment&) {
         const std::string folder = xdg.tree.mkdir("opt/game");
         programAt(xdg, "opt/game/start");
         // The leading ./ would normally mean the working folder of the caller, where no start
         // exists.
         return withEditor(xdg, "game.desktop",
                           "Name=Game\nExec=./start %f\nPath=" + folder + "\n");
     },
     "2.76"},
    {"a program in the Path folder that is missing leaves the application out",
     [](XdgTree& xdg, Environment&) {
         const std::string folder = xdg.tree.mkdir("opt/tool");
         // The same entry as in the first Path case, but the folder is left empty, so the search
         // fails in both places.
         return withEditor(xdg, "tool.desktop", "Name=Tool\nExec=tool %f\nPath=" + folder + "\n");
     }},
    {"a program on PATH is found whatever the Path folder holds",
     [](XdgTree& xdg, Environment&) {
         const std::string folder = xdg.tree.mkdir("opt/empty");
         return withEditor(xdg, "tool.desktop", "Name=Tool\nExec=app %f\nPath=" + folder + "\n");
     }},

    // Escapes.
    {"a Name with an invalid escape cannot be read: the file name stands for it",
     [](XdgTree& xdg, Environment&) {
         // The doubled backslash is C++ spelling; the file holds \q, which is not an escape of the
         // desktop entry format.
         return withEditor(xdg, "foo.desktop", "Name=Foo\\qBar\nExec=app %f\n");
     },
     "2.80"},
    {"a translation with an invalid escape is skipped for the next locale or the plain Name",
     [](XdgTree& xdg, Environment& environment) {
         environment["LANG"] = "de_DE.UTF-8";
         // The only German translation is broken, so the search ends at the plain name, Viewer.
         // The editor below has a broken Name[de_DE] but a good Name[de], so it becomes
         // Bearbeiter. Together they cover both ways on.
         xdg.writeDesktopFile(xdg.systemData, "viewer.desktop",
                              desktopEntry("Name=Viewer\nName[de]=Betr\\achter\nExec=app %f\n"
                                           "MimeType=text/plain;\n"));
         xdg.writeDesktopFile(xdg.systemData, "editor.desktop",
                              desktopEntry("Name=Editor\nName[de_DE]=Bearb\\eiter\n"
                                           "Name[de]=Bearbeiter\nExec=app %f\n"
                                           "MimeType=text/plain;\n"));
         return textFile(xdg);
     },
     "2.80"},
    {"an Exec with an invalid escape is not checked, so the application is listed",
     [](XdgTree& xdg, Environment&) {
         // No such program exists, so a successful check would drop the entry. Being listed shows
         // that the value was not checked.
         return withEditor(xdg, "odd.desktop", "Name=Odd\nExec=no-such\\qprogram %f\n");
     },
     "2.80"},
    {"a TryExec with an invalid escape is not checked, so the application is listed",
     [](XdgTree& xdg, Environment&) {
         return withEditor(xdg, "odd.desktop", "Name=Odd\nTryExec=no-such\\qprogram\nExec=app\n");
     },
     "2.80"},
    {"a Name ending in a lone backslash cannot be read",
     [](XdgTree& xdg, Environment&) {
         // The file has a single backslash right before the line end, so there is no character for
         // it to escape.
         return withEditor(xdg, "trailing.desktop", "Name=Trailing\\\nExec=app %f\n");
     },
     "2.78"},
    {"a Name with the escapes GLib knows is read unescaped",
     [](XdgTree& xdg, Environment&) {
         // The file holds \t, \s and \\, which become a tab, a space and one backslash. It guards
         // against treating every backslash as an error.
         return withEditor(xdg, "escaped.desktop", "Name=Tab\\tSpace\\sSlash\\\\\nExec=app %f\n");
     }},

    // The locale search, which stops at C.
    {"Name[C] is not used with LANG=C.UTF-8",
     [](XdgTree& xdg, Environment& environment) {
         return localizedEditor(xdg, environment, "Name=Editor\nName[C]=Editor C\n",
                                {{"LANG", "C.UTF-8"}});
     },
     "2.84"},
    {"Name[C.UTF-8] is still tried with LANG=C.UTF-8, before the search stops at C",
     [](XdgTree& xdg, Environment& environment) {
         // Both translations are present, so the listing tells the full locale name, which is
         // tried, from the bare C, which is not.
         return localizedEditor(xdg, environment,
                                "Name=Editor\nName[C]=Editor C\nName[C.UTF-8]=Editor UTF-8\n",
                                {{"LANG", "C.UTF-8"}});
     }},
    {"Name[C] is not used where no translation matches",
     [](XdgTree& xdg, Environment& environment) {
         // Neither C nor fr suits a German locale, so the plain name must win. The French literal
         // is split because the d after \x89 would be read as another hex digit.
         return localizedEditor(xdg, environment,
                                "Name=Editor\nName[C]=Editor C\nName[fr]=\xc3\x89"
                                "diteur\n",
                                {{"LANG", "de_DE.UTF-8"}});
     },
     "2.84"},
    {"LANGUAGE=C:de stops at C, before German",
     [](XdgTree& xdg, Environment& environment) {
         // LANGUAGE takes precedence over LANG, and its first element is C. The German name is
         // therefore not reached, although both variables mention German.
         return localizedEditor(xdg, environment, "Name=Editor\nName[de]=Bearbeiter\n",
                                {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "C:de"}});
     },
     "2.84"},

    // Language names through locale.alias.
    {"LANG=no_NO is Norwegian Bokmal through locale.alias",
     [](XdgTree& xdg, Environment& environment) {
         // Both codes have a translation, so the listing shows whether no was used as written or
         // turned into nb.
         return localizedEditor(xdg, environment,
                                "Name=Editor\nName[no]=Norsk\nName[nb]=Redigering\n",
                                {{"LANG", "no_NO"}});
     },
     nullptr},
    {"LANG=deutsch is German through locale.alias",
     [](XdgTree& xdg, Environment& environment) {
         // The word deutsch is no language code, so Name[de] can be reached only by way of the
         // alias.
         return localizedEditor(xdg, environment, "Name=Editor\nName[de]=Bearbeiter\n",
                                {{"LANG", "deutsch"}});
     },
     nullptr},
    {"LANGUAGE=japanese is Japanese through locale.alias",
     [](XdgTree& xdg, Environment& environment) {
         // LANG alone would give the plain name, so the Japanese one proves that the alias is
         // applied to LANGUAGE elements too.
         return localizedEditor(xdg, environment,
                                "Name=Editor\nName[ja]=\xe3\x82\xa8\xe3\x83\x87\xe3\x82\xa3"
                                "\xe3\x82\xbf\n",
                                {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "japanese"}});
     },
     nullptr},

    // Empty LANGUAGE elements, the language "".
    {"an empty LANGUAGE element looks up Name[] in its turn",
     [](XdgTree& xdg, Environment& environment) {
         // The value splits into es, an empty element and de. Spanish has no translation, so
         // Name[] is taken before German gets its turn.
         return localizedEditor(xdg, environment, "Name=Editor\nName[]=Leer\nName[de]=Bearbeiter\n",
                                {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "es::de"}});
     },
     nullptr},
    {"a LANGUAGE that starts with a colon looks up Name[] first",
     [](XdgTree& xdg, Environment& environment) {
         // The empty element comes before de, so Leer must win over Bearbeiter.
         return localizedEditor(xdg, environment, "Name=Editor\nName[]=Leer\nName[de]=Bearbeiter\n",
                                {{"LANGUAGE", ":de"}});
     },
     nullptr},
    {"a LANGUAGE that ends with a colon looks up Name[] last",
     [](XdgTree& xdg, Environment& environment) {
         // French finds nothing, and the empty element after the colon then gives Leer. Dropping
         // that last element would give Editor.
         return localizedEditor(xdg, environment, "Name=Editor\nName[]=Leer\n",
                                {{"LANGUAGE", "fr:"}});
     },
     nullptr},

    // Desktop-file IDs.
    {"a folder reached through a symbolic link gives its files an ID under each name",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // Slashes below the applications folder become hyphens in an ID, so this one file is
         // known as real-app.desktop and, through the link, as alias-app.desktop. Linked Editor is
         // expected under both.
         xdg.addApplication(xdg.systemData, "real/app.desktop", "Linked Editor", "text/plain;");
         xdg.tree.symlink("real", xdg.systemData + "/applications/alias");
         return textFile(xdg);
     },
     nullptr},
    {"a file named .desktop has the ID .desktop",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // Nothing stands before the suffix, which checks that an empty stem is not taken for a
         // file without an ID.
         xdg.addApplication(xdg.systemData, ".desktop", "Dot", "text/plain;");
         return textFile(xdg);
     },
     nullptr},

    // mimeinfo.cache is read as a list.
    {"a hand-edited mimeinfo.cache's default and removed associations count",
     [](XdgTree& xdg, Environment& environment) {
         twoEditors(xdg);
         // A data folder that the suite does not index, so that its cache stays as written.
         const std::string extra = xdg.tree.mkdir("extra/share");
         xdg.addApplication(extra, "x.desktop", "Editor X", "text/plain;");
         xdg.addApplication(extra, "y.desktop", "Editor Y", "text/plain;");
         // The default names y.desktop although x.desktop is first in the cache section, so
         // honouring it changes the outcome. The removed section names an ID that this folder does
         // not itself provide, to test its effect on other folders.
         xdg.writeList(extra + "/applications", "mimeinfo.cache",
                       "[MIME Cache]\ntext/plain=x.desktop;y.desktop;\n"
                       "[Default Applications]\ntext/plain=y.desktop\n"
                       "[Removed Associations]\ntext/plain=a.desktop;\n");
         // Put in front, so this folder is read before the usual ones, which stay in the list.
         environment["XDG_DATA_DIRS"] = extra + ":" + environment["XDG_DATA_DIRS"];
         return textFile(xdg);
     },
     nullptr},

    // Data folders as written.
    {"a data folder written with // or /./ gives paths as written",
     [](XdgTree& xdg, Environment& environment) {
         xdg.addApplication(xdg.systemData, "a.desktop", "Editor A", "text/plain;");
         xdg.addApplication(xdg.vendorData, "b.desktop", "Editor B", "text/plain;");
         // Double slashes and /./ do not change which folder is meant, only its spelling. A
         // program that tidied the paths would print different text and fail the byte comparison.
         environment["XDG_DATA_DIRS"] =
             xdg.tree.root() + "/usr//share:" + xdg.tree.root() + "/opt/./vendor/share";
         return textFile(xdg);
     },
     nullptr},
};

// Runs every parameterised test of DifferentialRegistry in this program once for each row, so a
// new row needs no other registration. googletest creates a new fixture object for each of these
// runs.
INSTANTIATE_TEST_SUITE_P(GlibChanges, DifferentialRegistry, ::testing::ValuesIn(cases), caseName);

} // namespace
} // namespace orvane::testing
