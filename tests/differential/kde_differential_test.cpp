/*
 * Runs a table of small registry trees through KService and through orvane. Each row's build
 * function writes desktop files and lists, may change the environment, and returns the file to ask
 * about; the single parameterized test at the end does the asking. KService's answer is first held
 * against the row's expected names, and orvane is then compared with what KService really
 * answered, not with the row. The preferences in a row are chosen so that breaking its rule would
 * change the names or their order.
 */
#include "tests/differential/kde_case.h"
#include "tests/support/fixture_tools.h"

#include <filesystem>
#include <string>

// KService 5 (the reference program on a cache kbuildsycoca5 built) and orvane under Plasma 5's
// rules on the same tree and file: each case shows one of KService's rules in its answer, and
// orvane must give that answer, modulo KService's ties, with its ties in desktop-file ID order.
namespace orvane::testing {
namespace {

// The content must not be empty: GIO gives an empty file the type application/x-zerosize, and the
// text/plain cases would then ask about another type.
std::string textFile(const XdgTree& xdg) {
    return xdg.tree.write("notes.txt", "some notes\n");
}

// A file of type text/x-csrc, whose parent is text/plain, for the cases on inherited offers.
std::string sourceFile(const XdgTree& xdg) {
    return xdg.tree.write("main.c", "int main(void) { return 0; }\n");
}

// The *.grandchild pattern of kdeMimeTypes gives the type, which makes a chain of three:
// text/x-probe-grandchild, text/x-csrc, text/plain.
std::string grandchildFile(const XdgTree& xdg) {
    return xdg.tree.write("probe.grandchild", "int probe;\n");
}

// Only the eight signature bytes, as nothing but the type is asked for. The \x89 escape ends
// before the P, which is no hexadecimal digit.
std::string pngFile(const XdgTree& xdg) {
    return xdg.tree.write("image.png", "\x89PNG\r\n\x1a\n");
}

// The header line alone; the cases need the type application/pdf, not a readable document.
std::string pdfFile(const XdgTree& xdg) {
    return xdg.tree.write("paper.pdf", "%PDF-1.4\n");
}

// Two text editors in the system data folder, "a" of preference 1 and "b" of preference 2.
void twoEditors(const XdgTree& xdg) {
    // With no list in play the answer is "b a", since 2 outranks the 1 that a file without
    // InitialPreference gets. A case that expects "a b" therefore shows that something raised a.
    addKdeApplication(xdg, xdg.systemData, "a.desktop", "text/plain;");
    addKdeApplication(xdg, xdg.systemData, "b.desktop", "text/plain;", "InitialPreference=2\n");
}

// For entries that addKdeApplication cannot express, such as a missing Type, an odd group header
// or no Exec. The caller gives the whole text, and the file goes to the system data folder.
std::string raw(const XdgTree& xdg, std::string_view relative, std::string_view contents) {
    return xdg.writeDesktopFile(xdg.systemData, relative, contents);
}

// A row is the sentence, the build function, KService's expected names and, optionally, orvane's
// fault. The lambdas capture nothing, which lets them convert to the plain function pointer of
// KdeCase. The sentences also become the test names, so no two may give the same name.
const KdeCase cases[] = {
    // Directories.
    {"without XDG_DATA_HOME and XDG_CONFIG_HOME the folders under HOME are read",
     [](XdgTree& xdg, Environment& environment) {
         // Each folder leaves its own mark on the answer: mine comes from the data folder, and a
         // stands first only through the config folder's list. Without that list the order would
         // be "mine b a".
         twoEditors(xdg);
         addKdeApplication(xdg, xdg.dataHome, "mine.desktop", "text/plain;",
                           "InitialPreference=9\n");
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Default Applications]\ntext/plain=a.desktop\n");
         environment.erase("XDG_DATA_HOME");
         environment.erase("XDG_CONFIG_HOME");
         return textFile(xdg);
     },
     "a mine b"},
    {"a data folder named twice in XDG_DATA_DIRS keeps its first place",
     [](XdgTree& xdg, Environment& environment) {
         twoEditors(xdg);
         xdg.writeList(xdg.systemData + "/applications", "mimeapps.list",
                       "[Default Applications]\ntext/plain=a.desktop\n");
         xdg.writeList(xdg.vendorData + "/applications", "mimeapps.list",
                       "[Default Applications]\ntext/plain=b.desktop\n");
         // The system folder stands first and last. Were its last place the one that counts, the
         // vendor folder's list would rank higher and its default b would lead.
         environment["XDG_DATA_DIRS"] =
             xdg.systemData + ":" + xdg.vendorData + ":" + xdg.systemData;
         return textFile(xdg);
     },
     "a b"},

    {"the first config folder's list outranks the second's",
     [](XdgTree& xdg, Environment& environment) {
         // The second folder's default is b, which also has the higher preference, so a can lead
         // only if the first folder's list wins.
         twoEditors(xdg);
         const std::string second = xdg.tree.mkdir("etc/xdg-second");
         xdg.writeList(xdg.configDir, "mimeapps.list",
                       "[Default Applications]\ntext/plain=a.desktop;\n");
         xdg.writeList(second, "mimeapps.list", "[Default Applications]\ntext/plain=b.desktop;\n");
         environment["XDG_CONFIG_DIRS"] = xdg.configDir + ":" + second;
         return textFile(xdg);
     },
     "a b"},
    {"a name is localized for LANG",
     [](XdgTree& xdg, Environment& environment) {
         // Listings are compared by displayed name, so the translated name itself is the expected
         // answer. LANG's fr_FR.UTF-8 has to match the shorter key Name[fr].
         xdg.addApplication(xdg.systemData, "a.desktop", "editor", "text/plain;",
                            "Name[fr]=editeur\n");
         environment["LANG"] = "fr_FR.UTF-8";
         return textFile(xdg);
     },
     "editeur"},
    {"LANGUAGE is tried before LANG",
     [](XdgTree& xdg, Environment& environment) {
         // Both translations exist and LANG alone would choose the French one; the German name
         // shows that the first entry of LANGUAGE decided.
         xdg.addApplication(xdg.systemData, "a.desktop", "editor", "text/plain;",
                            "Name[fr]=editeur\nName[de]=bearbeiter\n");
         environment["LANG"] = "fr_FR.UTF-8";
         environment["LANGUAGE"] = "de:fr";
         return textFile(xdg);
     },
     "bearbeiter"},

    // Discovery of desktop files.
    {"subfolders are read, a linked file is followed, but not a linked folder or a dot file",
     [](XdgTree& xdg, Environment&) {
         // The two files to be found have preferences 3 and 2, which fixes their order. The others
         // would have 1, so one read by mistake would show up after them.
         addKdeApplication(xdg, xdg.systemData, "sub/deeper/most.desktop", "text/plain;",
                           "InitialPreference=3\n");
         const std::string target = xdg.tree.write(
             "elsewhere/target.desktop",
             desktopEntry("Name=linked\nExec=app %f\nMimeType=text/plain;\nInitialPreference=2\n"));
         xdg.tree.symlink(target, xdg.systemData + "/applications/linked.desktop");
         // A link whose target does not exist; it must neither be listed nor disturb the reading
         // of its neighbours.
         xdg.tree.symlink("nowhere.desktop", xdg.systemData + "/applications/broken.desktop");
         addKdeApplication(xdg, xdg.systemData, ".dot.desktop", "text/plain;");
         addKdeApplication(xdg, xdg.systemData, "notes.desktop.txt", "text/plain;");
         // This folder is not among the data folders, so indir.desktop could be found only through
         // the linked folder made next.
         addKdeApplication(xdg, xdg.tree.mkdir("linkedshare"), "indir.desktop", "text/plain;");
         xdg.tree.symlink(xdg.tree.path("linkedshare/applications"),
                          xdg.systemData + "/applications/linkeddir");
         return textFile(xdg);
     },
     "most linked"},
    {"an application in a subfolder is named in mimeapps.list by its folder and name",
     [](XdgTree& xdg, Environment&) {
         // The ID joins folder and file name with a dash, so kde4/write.desktop is
         // kde4-write.desktop. The default lifts write from preference 1 above b's 2.
         twoEditors(xdg);
         addKdeApplication(xdg, xdg.systemData, "kde4/write.desktop", "text/plain;");
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Default Applications]\ntext/plain=kde4-write.desktop\n");
         return textFile(xdg);
     },
     "write b a"},

    // Which file of an ID counts.
    {"a user's copy of an application shadows the system one",
     [](XdgTree& xdg, Environment&) {
         // The system's a does not appear beside user-a: one ID gives one application. If both
         // files counted, the answer would be "user-a b a".
         twoEditors(xdg);
         xdg.addApplication(xdg.dataHome, "a.desktop", "user-a", "text/plain;",
                            "InitialPreference=3\n");
         return textFile(xdg);
     },
     "user-a b"},
    {"a user's copy that no longer lists the type takes the system one away",
     [](XdgTree& xdg, Environment&) {
         // The user's copy is valid and so decides for its ID, although it lists only image/png.
         // KService does not go back to the system copy for the type the user's copy lacks.
         twoEditors(xdg);
         xdg.addApplication(xdg.dataHome, "a.desktop", "user-a", "image/png;");
         return textFile(xdg);
     },
     "b"},
    {"the first system folder's copy shadows the second's",
     [](XdgTree& xdg, Environment&) {
         // The same shadowing between two system folders: the vendor's a lists text/plain but is
         // never reached, because the first folder's a, for image/png, holds the ID.
         xdg.addApplication(xdg.systemData, "a.desktop", "system-a", "image/png;");
         xdg.addApplication(xdg.vendorData, "a.desktop", "vendor-a", "text/plain;");
         addKdeApplication(xdg, xdg.vendorData, "b.desktop", "text/plain;");
         return textFile(xdg);
     },
     "b"},
    {"a user's copy whose TryExec program is missing lets the system copy through",
     [](XdgTree& xdg, Environment&) {
         // A failed TryExec makes the user's file invalid, so unlike a valid copy it does not hold
         // the ID. The system's a shows with its own preference of 1, and the 5 of broken-a is
         // lost with it.
         twoEditors(xdg);
         xdg.addApplication(xdg.dataHome, "a.desktop", "broken-a", "text/plain;",
                            "TryExec=no-such-program\nInitialPreference=5\n");
         return textFile(xdg);
     },
     "b a"},

    // Validity.
    {"Hidden is a boolean that anything but false, no, off or 0 sets",
     [](XdgTree& xdg, Environment&) {
         // The hidden ones show that case does not matter (True), that an unknown word counts as
         // set (foo) and that an empty value does too.
         addKdeApplication(xdg, xdg.systemData, "h-yes.desktop", "text/plain;", "Hidden=yes\n");
         addKdeApplication(xdg, xdg.systemData, "h-true.desktop", "text/plain;", "Hidden=True\n");
         addKdeApplication(xdg, xdg.systemData, "h-foo.desktop", "text/plain;", "Hidden=foo\n");
         addKdeApplication(xdg, xdg.systemData, "h-empty.desktop", "text/plain;", "Hidden=\n");
         // The visible ones take the preferences 4, 3, 2 and the default 1, so that their order is
         // fixed and no tie has to be written in braces.
         addKdeApplication(xdg, xdg.systemData, "h-0.desktop", "text/plain;",
                           "Hidden=0\nInitialPreference=4\n");
         addKdeApplication(xdg, xdg.systemData, "h-off.desktop", "text/plain;",
                           "Hidden=OFF\nInitialPreference=3\n");
         addKdeApplication(xdg, xdg.systemData, "h-false.desktop", "text/plain;",
                           "Hidden=false\nInitialPreference=2\n");
         // Spaces around the equals sign and after the value do not become part of the value, so
         // this still reads as false.
         addKdeApplication(xdg, xdg.systemData, "h-spaced.desktop", "text/plain;",
                           "Hidden =  false  \n");
         return textFile(xdg);
     },
     "h-0 h-off h-false h-spaced"},
    {"a missing Type is an application, any Type but Application or Service is not",
     [](XdgTree& xdg, Environment&) {
         // Written raw because the missing Type is the point.
         raw(xdg, "notype.desktop",
             "[Desktop Entry]\nName=notype\nExec=app %f\nMimeType=text/plain;\n");
         // Type is compared with its case: "application" in lower case is some other type, and the
         // entry is dropped.
         raw(xdg, "lower.desktop",
             "[Desktop Entry]\nType=application\nName=lower\nExec=app\nMimeType=text/plain;\n");
         raw(xdg, "link.desktop",
             "[Desktop Entry]\nType=Link\nName=link\nURL=https://example.org/\n"
             "MimeType=text/plain;\n");
         // Preference 2 puts a before notype; with equal preferences the two would be a tie in
         // hash order.
         addKdeApplication(xdg, xdg.systemData, "a.desktop", "text/plain;",
                           "InitialPreference=2\n");
         return textFile(xdg);
     },
     "a notype"},
    {"an application without Exec or without a Desktop Entry group is not listed",
     [](XdgTree& xdg, Environment&) {
         // An Exec that is absent and one that is present but empty are treated alike.
         raw(xdg, "noexec.desktop", desktopEntry("Name=noexec\nMimeType=text/plain;\n"));
         raw(xdg, "emptyexec.desktop",
             desktopEntry("Name=emptyexec\nExec=\nMimeType=text/plain;\n"));
         // The keys are complete but stand under another group, where they are not read as the
         // entry's own.
         raw(xdg, "nogroup.desktop", "[Other]\nName=nogroup\nExec=app\nMimeType=text/plain;\n");
         addKdeApplication(xdg, xdg.systemData, "a.desktop", "text/plain;");
         return textFile(xdg);
     },
     "a"},
    {"an application whose TryExec program is missing is not listed",
     [](XdgTree& xdg, Environment&) {
         // The program may be given by name, as "app" is, or by full path. A TryExec that is
         // satisfied changes nothing else, so found and absolute rank by their 3 and 2.
         addKdeApplication(xdg, xdg.systemData, "missing.desktop", "text/plain;",
                           "TryExec=no-such-program\n");
         addKdeApplication(xdg, xdg.systemData, "found.desktop", "text/plain;",
                           "TryExec=app\nInitialPreference=3\n");
         addKdeApplication(xdg, xdg.systemData, "absolute.desktop", "text/plain;",
                           "TryExec=" + xdg.program + "\nInitialPreference=2\n");
         return textFile(xdg);
     },
     "found absolute"},

    // How the keys are read.
    {"of a key written twice the later counts",
     [](XdgTree& xdg, Environment&) {
         // The extra lines follow the type line that addKdeApplication writes, so each file has
         // two MimeType keys. Only the file whose second key is text/plain is listed, which also
         // shows that the two values are not merged.
         addKdeApplication(xdg, xdg.systemData, "later.desktop", "image/png;",
                           "MimeType=text/plain;\n");
         addKdeApplication(xdg, xdg.systemData, "earlier.desktop", "text/plain;",
                           "MimeType=image/png;\n");
         return textFile(xdg);
     },
     "later"},
    {"a type with spaces around it is not the type, spaces around the key do not matter",
     [](XdgTree& xdg, Environment&) {
         // The value is split at semicolons and the parts are not trimmed: the second part is "
         // text/plain" with its leading space, and that matches no type.
         raw(xdg, "spaced.desktop",
             desktopEntry("Name=spaced\nExec=app\nMimeType=image/png; text/plain;\n"));
         // Here the spaces stand around the key and directly after the equals sign, where they are
         // dropped before the value is split.
         raw(xdg, "keyspaced.desktop",
             desktopEntry("Name=keyspaced\nExec=app\n  MimeType  =  text/plain;\n"));
         raw(xdg, "commented.desktop",
             desktopEntry("Name=commented\nExec=app\n# MimeType=text/plain;\n"));
         return textFile(xdg);
     },
     "keyspaced"},
    {"escapes in a value are read, localized types are not",
     [](XdgTree& xdg, Environment&) {
         // The doubled backslash puts the escape \x6e into the file, which is the n of text/plain.
         // Preference 2 places hex before a. The row ends with a fault note, so the test expects
         // orvane to disagree here.
         raw(xdg, "hex.desktop",
             desktopEntry("Name=hex\nExec=app\nMimeType=text/plai\\x6e;\nInitialPreference=2\n"));
         // LANG plays no part in this row: a MimeType with a locale suffix is another key, and the
         // entry is left with no types.
         raw(xdg, "localized.desktop",
             desktopEntry("Name=localized\nExec=app\nMimeType[fr]=text/plain;\n"));
         addKdeApplication(xdg, xdg.systemData, "a.desktop", "text/plain;");
         return textFile(xdg);
     },
     "hex a", "\\xHH escapes in a list are not read"},

    {"a group header with spaces after it still opens the Desktop Entry group",
     [](XdgTree& xdg, Environment&) {
         // The spaces after the bracket are the point. If the header were not recognized, the
         // entry would have no main group and the answer would be empty.
         raw(xdg, "spacedgroup.desktop",
             "[Desktop Entry]  \nType=Application\nName=spacedgroup\nExec=app\n"
             "MimeType=text/plain;\n");
         return textFile(xdg);
     },
     "spacedgroup"},
    {"an escaped semicolon joins two types into one name that is no type",
     [](XdgTree& xdg, Environment&) {
         // The escaped semicolon does not end the item, so the list holds one name,
         // "text/plain;image/png", which is neither type.
         raw(xdg, "joined.desktop",
             desktopEntry("Name=joined\nExec=app\nMimeType=text/plain\\;image/png;\n"));
         // The same type named twice yields one offer, not two lines in the answer.
         raw(xdg, "twice.desktop",
             desktopEntry("Name=twice\nExec=app\nMimeType=text/plain;text/plain;\n"));
         return textFile(xdg);
     },
     "twice"},

    // Service types.
    {"a service is listed only where its service types name Application",
     [](XdgTree& xdg, Environment&) {
         // Exec and MimeType are not enough for Type=Service; with no service types given, the
         // entry is not an application.
         raw(xdg, "service.desktop",
             "[Desktop Entry]\nType=Service\nName=service\nExec=app\nMimeType=text/plain;\n");
         // Either key can name Application, ServiceTypes or X-KDE-ServiceTypes, and the second
         // example finds it behind a comma as the later of two items.
         raw(xdg, "svcapp.desktop",
             "[Desktop Entry]\nType=Service\nName=svcapp\nExec=app\nMimeType=text/plain;\n"
             "ServiceTypes=Application\nInitialPreference=3\n");
         raw(xdg, "xsvcapp.desktop",
             "[Desktop Entry]\nType=Service\nName=xsvcapp\nExec=app\nMimeType=text/plain;\n"
             "X-KDE-ServiceTypes=KParts/ReadOnlyPart,Application\nInitialPreference=2\n");
         raw(xdg, "part.desktop",
             "[Desktop Entry]\nType=Service\nName=part\nExec=app\nMimeType=text/plain;\n"
             "X-KDE-ServiceTypes=KParts/ReadOnlyPart\n");
         return textFile(xdg);
     },
     "svcapp xsvcapp"},

    // The desktop filter.
    {"OnlyShowIn and NotShowIn take an application's own types away on other desktops",
     [](XdgTree& xdg, Environment&) {
         // The session is KDE. The four that remain have the preferences 4, 3, 2 and 1, in the
         // order the answer names them.
         addKdeApplication(xdg, xdg.systemData, "only-gnome.desktop", "text/plain;",
                           "OnlyShowIn=GNOME;\n");
         addKdeApplication(xdg, xdg.systemData, "only-kde.desktop", "text/plain;",
                           "OnlyShowIn=KDE;\nInitialPreference=4\n");
         // Desktop names are compared with their case, so kde is not KDE and this application is
         // dropped.
         addKdeApplication(xdg, xdg.systemData, "only-lower.desktop", "text/plain;",
                           "OnlyShowIn=kde;\n");
         addKdeApplication(xdg, xdg.systemData, "not-kde.desktop", "text/plain;",
                           "NotShowIn=KDE;\n");
         addKdeApplication(xdg, xdg.systemData, "not-gnome.desktop", "text/plain;",
                           "NotShowIn=GNOME;\nInitialPreference=3\n");
         // Where both keys name the desktop, OnlyShowIn wins and the application stays.
         addKdeApplication(xdg, xdg.systemData, "only-and-not.desktop", "text/plain;",
                           "OnlyShowIn=KDE;\nNotShowIn=KDE;\nInitialPreference=2\n");
         // NoDisplay, unlike Hidden, does not affect the offers.
         addKdeApplication(xdg, xdg.systemData, "nodisplay.desktop", "text/plain;",
                           "NoDisplay=true\n");
         return textFile(xdg);
     },
     "only-kde not-gnome only-and-not nodisplay"},
    {"every desktop of XDG_CURRENT_DESKTOP counts, empty parts dropped",
     [](XdgTree& xdg, Environment& environment) {
         // The first desktop is enough for OnlyShowIn=X-Other, and the last is enough for
         // NotShowIn=KDE, so neither key looks at one place only.
         addKdeApplication(xdg, xdg.systemData, "only-other.desktop", "text/plain;",
                           "OnlyShowIn=X-Other;\nInitialPreference=2\n");
         addKdeApplication(xdg, xdg.systemData, "not-kde.desktop", "text/plain;",
                           "NotShowIn=KDE;\n");
         // An OnlyShowIn with just an empty part would match if the empty part between the two
         // colons were kept as a desktop.
         addKdeApplication(xdg, xdg.systemData, "only-empty.desktop", "text/plain;",
                           "OnlyShowIn=;\n");
         environment["XDG_CURRENT_DESKTOP"] = "X-Other::KDE";
         return textFile(xdg);
     },
     "only-other"},
    {"an empty XDG_CURRENT_DESKTOP is KDE",
     [](XdgTree& xdg, Environment& environment) {
         addKdeApplication(xdg, xdg.systemData, "only-kde.desktop", "text/plain;",
                           "OnlyShowIn=KDE;\n");
         addKdeApplication(xdg, xdg.systemData, "only-gnome.desktop", "text/plain;",
                           "OnlyShowIn=GNOME;\n");
         // Set to the empty string rather than erased; only-kde is listed and only-gnome is not,
         // just as if the value were KDE.
         environment["XDG_CURRENT_DESKTOP"] = "";
         return textFile(xdg);
     },
     "only-kde"},
    {"an application not shown on the desktop is still listed where mimeapps.list adds it",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // The desktop filter works on the types of the application's own file. An association
         // from a list does not pass through it, so hidden-here returns, at the top, while other,
         // which no list names, stays out.
         addKdeApplication(xdg, xdg.systemData, "hidden-here.desktop", "text/plain;",
                           "OnlyShowIn=GNOME;\n");
         addKdeApplication(xdg, xdg.systemData, "other.desktop", "text/plain;", "NotShowIn=KDE;\n");
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Added Associations]\ntext/plain=hidden-here.desktop;\n");
         return textFile(xdg);
     },
     "hidden-here b a"},

    // Preference.
    {"InitialPreference and a type's own number order the offers, AllowDefault=false last",
     [](XdgTree& xdg, Environment&) {
         // The number after a type replaces InitialPreference for that type, so this ranks as 7
         // and not as 3.
         addKdeApplication(xdg, xdg.systemData, "p7num.desktop", "text/plain;7;",
                           "InitialPreference=3\n");
         addKdeApplication(xdg, xdg.systemData, "p5.desktop", "text/plain;",
                           "InitialPreference=5\n");
         addKdeApplication(xdg, xdg.systemData, "p1.desktop", "text/plain;",
                           "InitialPreference=1\n");
         // A value that is no number counts as the default 1, and so does a missing key, which
         // makes p1, pbad and ptie one tie.
         addKdeApplication(xdg, xdg.systemData, "pbad.desktop", "text/plain;",
                           "InitialPreference=abc\n");
         addKdeApplication(xdg, xdg.systemData, "ptie.desktop", "text/plain;");
         addKdeApplication(xdg, xdg.systemData, "pneg.desktop", "text/plain;",
                           "InitialPreference=-2\n");
         // The highest number of the row, yet last: AllowDefault=false is compared before the
         // preference, so even -2 goes ahead of it.
         addKdeApplication(xdg, xdg.systemData, "p9nodef.desktop", "text/plain;",
                           "InitialPreference=9\nAllowDefault=false\n");
         // The 8 belongs to image/png alone. text/plain has no number after it and falls back to
         // InitialPreference, 4, which puts pother between 5 and 1.
         addKdeApplication(xdg, xdg.systemData, "pother.desktop", "image/png;8;text/plain;",
                           "InitialPreference=4\n");
         return textFile(xdg);
     },
     "p7num p5 pother {p1 pbad ptie} pneg p9nodef"},

    // Aliases and unknown types.
    {"an application listing an alias is offered for the canonical type, an unknown type for none",
     [](XdgTree& xdg, Environment&) {
         // application/x-pdf is an alias of application/pdf. The alias gives a full offer, ranked
         // by preference like any other: reader has 1 and follows viewer with 2.
         addKdeApplication(xdg, xdg.systemData, "reader.desktop", "application/x-pdf;");
         addKdeApplication(xdg, xdg.systemData, "viewer.desktop", "application/pdf;",
                           "InitialPreference=2\n");
         addKdeApplication(xdg, xdg.systemData, "unknown.desktop", "application/x-no-such-type;");
         return pdfFile(xdg);
     },
     "viewer reader"},
    {"a default given for an alias counts, a removal given for an alias does not",
     [](XdgTree& xdg, Environment&) {
         addKdeApplication(xdg, xdg.systemData, "reader.desktop", "application/pdf;");
         addKdeApplication(xdg, xdg.systemData, "viewer.desktop", "application/pdf;",
                           "InitialPreference=2\n");
         // Both lines use the alias. reader moves ahead of viewer, so the default was resolved to
         // the real type; viewer is still there, so the removal was not.
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Default Applications]\napplication/x-pdf=reader.desktop\n"
                       "[Removed Associations]\napplication/x-pdf=viewer.desktop\n");
         return pdfFile(xdg);
     },
     "reader viewer"},
    {"a removal given for an alias in the folder of the application's own files does not count",
     [](XdgTree& xdg, Environment&) {
         addKdeApplication(xdg, xdg.systemData, "reader.desktop", "application/pdf;");
         addKdeApplication(xdg, xdg.systemData, "viewer.desktop", "application/pdf;",
                           "InitialPreference=2\n");
         // The addition names the real type and lifts reader above viewer's 2. If the removal
         // through the alias worked here, reader would stand alone.
         xdg.writeList(xdg.systemData + "/applications", "mimeapps.list",
                       "[Added Associations]\napplication/pdf=reader.desktop\n"
                       "[Removed Associations]\napplication/x-pdf=viewer.desktop\n");
         return pdfFile(xdg);
     },
     "reader viewer"},

    // Parents.
    {"a text file lists the offers of application/octet-stream after its own",
     [](XdgTree& xdg, Environment&) {
         addKdeApplication(xdg, xdg.systemData, "a.desktop", "text/plain;");
         // Preference 9 does not help octet past a's 1, because offers of the type itself come
         // before inherited ones.
         addKdeApplication(xdg, xdg.systemData, "octet.desktop", "application/octet-stream;",
                           "InitialPreference=9\n");
         addKdeApplication(xdg, xdg.systemData, "files.desktop", "inode/directory;");
         return textFile(xdg);
     },
     "a octet"},
    {"an image lists application/octet-stream's offers, a folder does not",
     [](XdgTree& xdg, Environment&) {
         // image/png gets the fallback offers although it is no text type; files shows that
         // inode/directory's offers do not leak into it.
         addKdeApplication(xdg, xdg.systemData, "viewer.desktop", "image/png;");
         addKdeApplication(xdg, xdg.systemData, "octet.desktop", "application/octet-stream;");
         addKdeApplication(xdg, xdg.systemData, "files.desktop", "inode/directory;");
         return pngFile(xdg);
     },
     "viewer octet"},
    {"a folder lists its own offers only",
     [](XdgTree& xdg, Environment&) {
         // inode/directory does not inherit from application/octet-stream, so octet must be
         // absent, not merely last.
         addKdeApplication(xdg, xdg.systemData, "octet.desktop", "application/octet-stream;");
         addKdeApplication(xdg, xdg.systemData, "files.desktop", "inode/directory;");
         return xdg.tree.mkdir("Documents");
     },
     "files"},
    {"a C source file lists its own editors before text/plain's, whatever their preference",
     [](XdgTree& xdg, Environment&) {
         // Own offers come first, so ide leads with 1. The inherited ones are then ranked together
         // by number, which puts octet with 95 before a with 90, even though text/plain is the
         // nearer type.
         addKdeApplication(xdg, xdg.systemData, "ide.desktop", "text/x-csrc;");
         addKdeApplication(xdg, xdg.systemData, "a.desktop", "text/plain;",
                           "InitialPreference=90\n");
         addKdeApplication(xdg, xdg.systemData, "octet.desktop", "application/octet-stream;",
                           "InitialPreference=95\n");
         return sourceFile(xdg);
     },
     "ide octet a"},
    {"a grandparent's offers rank with the parent's, by preference",
     [](XdgTree& xdg, Environment&) {
         // base belongs to text/plain, two steps up, and child to text/x-csrc, one step up. Both
         // count as inherited, so 50 beats 1 and the distance is not weighed.
         addKdeApplication(xdg, xdg.systemData, "base.desktop", "text/plain;",
                           "InitialPreference=50\n");
         addKdeApplication(xdg, xdg.systemData, "child.desktop", "text/x-csrc;");
         return grandchildFile(xdg);
     },
     "base child"},

    {"a type of two parents takes the first parent's offers, then the second's",
     [](XdgTree& xdg, Environment&) {
         // The first parent, text/x-csrc, brings a (2, from its own parent text/plain) and ide
         // (1). viewer has 1 like ide but comes through the second parent, so their order is fixed
         // and takes no braces.
         addKdeApplication(xdg, xdg.systemData, "ide.desktop", "text/x-csrc;");
         addKdeApplication(xdg, xdg.systemData, "viewer.desktop", "application/pdf;");
         addKdeApplication(xdg, xdg.systemData, "a.desktop", "text/plain;",
                           "InitialPreference=2\n");
         return xdg.tree.write("probe.two", "int probe;\n");
     },
     "a ide viewer"},

    // The type table.
    {"a type without its file in the MIME folder has no offers",
     [](XdgTree& xdg, Environment&) {
         addKdeApplication(xdg, xdg.systemData, "viewer.desktop", "image/png;");
         // SetUp has already compiled the MIME folder; this removes one type's file afterwards and
         // leaves the rest. viewer lists the type, yet the answer is empty.
         std::filesystem::remove(xdg.systemData + "/mime/image/png.xml");
         return pngFile(xdg);
     },
     ""},

    // The offers of the desktop files.
    {"an application listing a type and its parent is offered the type as the parent's",
     [](XdgTree& xdg, Environment&) {
         // both names text/x-csrc itself and has 5 against ide's 1, yet comes second: listing the
         // parent as well turns its offer into an inherited one.
         addKdeApplication(xdg, xdg.systemData, "ide.desktop", "text/x-csrc;");
         addKdeApplication(xdg, xdg.systemData, "both.desktop", "text/plain;text/x-csrc;",
                           "InitialPreference=5\n");
         return sourceFile(xdg);
     },
     "ide both"},
    {"an application listing application/octet-stream is offered an image only through it",
     [](XdgTree& xdg, Environment&) {
         // The same holds where the parent is application/octet-stream: octetpng names image/png
         // and has 5, but ranks as inherited, behind viewer.
         addKdeApplication(xdg, xdg.systemData, "viewer.desktop", "image/png;");
         addKdeApplication(xdg, xdg.systemData, "octetpng.desktop",
                           "application/octet-stream;image/png;", "InitialPreference=5\n");
         return pngFile(xdg);
     },
     "viewer octetpng"},
    {"an application also added by mimeapps.list keeps its place at the higher preference",
     [](XdgTree& xdg, Environment&) {
         // a now has an offer of 1 from its own file and a higher one from the list. The higher
         // counts, which passes b's 2, and a is listed once.
         twoEditors(xdg);
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Added Associations]\ntext/plain=a.desktop;\n");
         return textFile(xdg);
     },
     "a b"},

    // mimeapps.list.
    {"the user's added associations come first, each one lower than the one before",
     [](XdgTree& xdg, Environment&) {
         // viewer does not list text/plain itself; the association alone makes the offer. Both
         // added ones rank above b's 2, in the order of the line.
         twoEditors(xdg);
         addKdeApplication(xdg, xdg.systemData, "viewer.desktop", "image/png;");
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Added Associations]\ntext/plain=viewer.desktop;a.desktop;\n");
         return textFile(xdg);
     },
     "viewer a b"},
    {"a default outranks what the same file adds",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         addKdeApplication(xdg, xdg.systemData, "viewer.desktop", "image/png;");
         // a leads although its group stands later in the file and viewer is first of the added
         // ones, so the group decides and not the position.
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Added Associations]\ntext/plain=viewer.desktop;\n"
                       "[Default Applications]\ntext/plain=a.desktop;\n");
         return textFile(xdg);
     },
     "a viewer b"},
    {"the user's added association outranks a system default",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         addKdeApplication(xdg, xdg.systemData, "viewer.desktop", "image/png;");
         // The default is in the system's config folder and the addition in the user's. The folder
         // is weighed first; a default outranks an addition only within the same file.
         xdg.writeList(xdg.configDir, "mimeapps.list",
                       "[Default Applications]\ntext/plain=a.desktop;\n");
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Added Associations]\ntext/plain=viewer.desktop;\n");
         return textFile(xdg);
     },
     "viewer a b"},
    {"kde-mimeapps.list gives its defaults only, above the same folder's mimeapps.list",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         addKdeApplication(xdg, xdg.systemData, "viewer.desktop", "image/png;");
         addKdeApplication(xdg, xdg.systemData, "other.desktop", "image/png;");
         // The plain list names b as default, and b also has the higher preference, so only the
         // desktop's own list can bring a to the front.
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Default Applications]\ntext/plain=b.desktop;\n");
         // Three groups are given and one takes effect: viewer is not added and b is not removed.
         xdg.writeList(xdg.configHome, "kde-mimeapps.list",
                       "[Default Applications]\ntext/plain=a.desktop;\n"
                       "[Added Associations]\ntext/plain=viewer.desktop;\n"
                       "[Removed Associations]\ntext/plain=b.desktop;\n");
         return textFile(xdg);
     },
     "a b"},
    {"each current desktop's list is read, the first desktop's highest",
     [](XdgTree& xdg, Environment& environment) {
         twoEditors(xdg);
         addKdeApplication(xdg, xdg.systemData, "c.desktop", "text/plain;");
         // The file name is the desktop's name in lower case before "-mimeapps.list", so X-Other
         // reads x-other-mimeapps.list. Both defaults outrank b's 2, and KDE, named first, puts a
         // before c.
         xdg.writeList(xdg.configHome, "kde-mimeapps.list",
                       "[Default Applications]\ntext/plain=a.desktop;\n");
         xdg.writeList(xdg.configHome, "x-other-mimeapps.list",
                       "[Default Applications]\ntext/plain=c.desktop;\n");
         environment["XDG_CURRENT_DESKTOP"] = "KDE:X-Other";
         return textFile(xdg);
     },
     "a c b"},
    {"a removed association takes the offer away",
     [](XdgTree& xdg, Environment&) {
         // The removal hits an offer that b's own desktop file makes, not one that a list added.
         twoEditors(xdg);
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Removed Associations]\ntext/plain=b.desktop;\n");
         return textFile(xdg);
     },
     "a"},
    {"a later list's added association undoes an earlier removal",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // Lists are applied from the lowest folder to the highest, so the data folder's removal
         // comes before the user's addition. The addition also carries its higher rank, hence a
         // before b.
         xdg.writeList(xdg.systemData + "/applications", "mimeapps.list",
                       "[Removed Associations]\ntext/plain=a.desktop;\n");
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Added Associations]\ntext/plain=a.desktop;\n");
         return textFile(xdg);
     },
     "a b"},
    {"a removed application in a subfolder comes back by a later list's addition of its name",
     [](XdgTree& xdg, Environment&) {
         addKdeApplication(xdg, xdg.systemData, "a.desktop", "text/plain;");
         addKdeApplication(xdg, xdg.systemData, "kde4/b.desktop", "text/plain;");
         // The removal uses the full ID, kde4-b.desktop, and the addition the bare file name,
         // b.desktop. Both have to reach the same application; otherwise only a would be left.
         xdg.writeList(xdg.systemData + "/applications", "mimeapps.list",
                       "[Removed Associations]\ntext/plain=kde4-b.desktop;\n");
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Added Associations]\ntext/plain=b.desktop;\n");
         return textFile(xdg);
     },
     "b a"},
    {"a removal for a parent type leaves the offers of the type itself",
     [](XdgTree& xdg, Environment&) {
         // Both editors list text/x-csrc directly. The removal names text/plain, so b keeps its
         // own offer and its lead of 2 over 1.
         addKdeApplication(xdg, xdg.systemData, "a.desktop", "text/x-csrc;");
         addKdeApplication(xdg, xdg.systemData, "b.desktop", "text/x-csrc;image/png;",
                           "InitialPreference=2\n");
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Removed Associations]\ntext/plain=b.desktop;\n");
         return sourceFile(xdg);
     },
     "b a"},
    {"a later list's removal takes away what an earlier one added",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         addKdeApplication(xdg, xdg.systemData, "viewer.desktop", "image/png;");
         // The system's config folder adds and the user's removes, and the user's list is applied
         // later. viewer's own file lists only image/png, so nothing else brings it back.
         xdg.writeList(xdg.configDir, "mimeapps.list",
                       "[Added Associations]\ntext/plain=viewer.desktop;\n");
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Removed Associations]\ntext/plain=viewer.desktop;\n");
         return textFile(xdg);
     },
     "b a"},
    {"a data folder's mimeapps.list adds and sets defaults below the config folders'",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         addKdeApplication(xdg, xdg.systemData, "viewer.desktop", "image/png;");
         // The vendor folder ranks below the system folder, so its default comes after the
         // system's mere addition. Both still pass b's 2, which comes from a desktop file.
         xdg.writeList(xdg.vendorData + "/applications", "mimeapps.list",
                       "[Default Applications]\ntext/plain=viewer.desktop;\n");
         xdg.writeList(xdg.systemData + "/applications", "mimeapps.list",
                       "[Added Associations]\ntext/plain=a.desktop;\n");
         return textFile(xdg);
     },
     "a viewer b"},
    {"mimeapps.list names an application by ID, by its file's path or by its plain name",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         addKdeApplication(xdg, xdg.systemData, "viewer.desktop", "image/png;");
         const std::string path =
             addKdeApplication(xdg, xdg.systemData, "bypath.desktop", "image/png;");
         addKdeApplication(xdg, xdg.systemData, "kde4/plain.desktop", "image/png;");
         // One line mixes an ID, an ID that is not installed, an absolute path and a bare name
         // without folder or suffix. The unknown one is skipped and the rest keep the order of the
         // line.
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Added Associations]\ntext/plain=viewer.desktop;missing.desktop;" + path +
                           ";plain;\n");
         return textFile(xdg);
     },
     "viewer bypath plain b a"},
    {"the path of a shadowed copy names no application",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // The path leads to the system's viewer, while the user's copy holds that ID. The path is
         // not carried over to the user's copy, so neither viewer is added.
         const std::string shadowed =
             addKdeApplication(xdg, xdg.systemData, "viewer.desktop", "image/png;");
         xdg.addApplication(xdg.dataHome, "viewer.desktop", "user-viewer", "image/png;");
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Added Associations]\ntext/plain=" + shadowed + ";\n");
         return textFile(xdg);
     },
     "b a"},
    {"an application a list names that is not installed takes no place in its line",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         std::string missing;
         // Each place in a line ranks lower than the one before. If the fifty unknown names used
         // up places, b would sink far enough for the data folder's addition of a to pass it.
         for (int i = 0; i < 50; ++i) {
             missing += "missing" + std::to_string(i) + ".desktop;";
         }
         xdg.writeList(xdg.systemData + "/applications", "mimeapps.list",
                       "[Added Associations]\ntext/plain=a.desktop;\n");
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Added Associations]\ntext/plain=" + missing + "b.desktop;\n");
         return textFile(xdg);
     },
     "b a"},
    {"a default not shown on the desktop is still the default",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // gnomish lists text/plain itself, but the desktop filter takes that offer away. The
         // default makes a new one that the filter does not touch, and it leads.
         addKdeApplication(xdg, xdg.systemData, "gnomish.desktop", "text/plain;",
                           "OnlyShowIn=GNOME;\n");
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Default Applications]\ntext/plain=gnomish.desktop;\n");
         return textFile(xdg);
     },
     "gnomish b a"},
    {"the KDE Service groups of mimeapps.list add and remove too",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         addKdeApplication(xdg, xdg.systemData, "viewer.desktop", "image/png;");
         // These groups work like Added and Removed Associations: viewer is added above a, and b's
         // own offer goes.
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Added KDE Service Associations]\ntext/plain=viewer.desktop;\n"
                       "[Removed KDE Service Associations]\ntext/plain=b.desktop;\n");
         return textFile(xdg);
     },
     "viewer a"},

    // Inheritance.
    {"a type removed for a child is lost for the grandchild that lists it",
     [](XdgTree& xdg, Environment&) {
         // The file's type has the chain grandchild, text/x-csrc, text/plain, and the removal is
         // in the middle. rb lists both ends and has 5, yet is gone; a still arrives from
         // text/plain, so the chain itself is not cut.
         addKdeApplication(xdg, xdg.systemData, "a.desktop", "text/plain;");
         addKdeApplication(xdg, xdg.systemData, "rb.desktop", "text/plain;text/x-probe-grandchild;",
                           "InitialPreference=5\n");
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Removed Associations]\ntext/x-csrc=rb.desktop;\n");
         return grandchildFile(xdg);
     },
     "a"},
    {"a parent's default raises the child's own offer of that application",
     [](XdgTree& xdg, Environment&) {
         // ide has 10 and rd has 1, both as own offers of text/x-csrc. The default is set for the
         // parent only, but it lifts rd's own offer above ide's; a, merely inherited, stays last.
         addKdeApplication(xdg, xdg.systemData, "a.desktop", "text/plain;");
         addKdeApplication(xdg, xdg.systemData, "ide.desktop", "text/x-csrc;",
                           "InitialPreference=10\n");
         addKdeApplication(xdg, xdg.systemData, "rd.desktop", "text/x-csrc;");
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Default Applications]\ntext/plain=rd.desktop;\n");
         return sourceFile(xdg);
     },
     "rd ide a"},

    // Scheme handlers.
    {"an application that also handles a scheme is offered its file types as any other",
     [](XdgTree& xdg, Environment&) {
         // The scheme entry comes first in the type list, and it neither hides text/plain nor
         // changes the preference of 3.
         addKdeApplication(xdg, xdg.systemData, "a.desktop", "text/plain;");
         addKdeApplication(xdg, xdg.systemData, "scheme.desktop",
                           "x-scheme-handler/probe;text/plain;", "InitialPreference=3\n");
         return textFile(xdg);
     },
     "scheme a"},

    // The sort.
    {"a child's own offer refused as default still comes before inherited ones",
     [](XdgTree& xdg, Environment&) {
         // Whether an offer is inherited is compared before AllowDefault, and that before the
         // preference: nodef leads although a is allowed as default and has 5.
         addKdeApplication(xdg, xdg.systemData, "nodef.desktop", "text/x-csrc;",
                           "AllowDefault=false\n");
         addKdeApplication(xdg, xdg.systemData, "a.desktop", "text/plain;",
                           "InitialPreference=5\n");
         return sourceFile(xdg);
     },
     "nodef a"},
    {"offers of equal rank are KService's hash's to order",
     [](XdgTree& xdg, Environment&) {
         // The four have the same preference and the same source, so their order is open and
         // stands in braces. top, with 2, is outside them and must come first on every seed.
         for (const char* id : {"e1.desktop", "e2.desktop", "e3.desktop", "e4.desktop"}) {
             addKdeApplication(xdg, xdg.systemData, id, "text/plain;");
         }
         addKdeApplication(xdg, xdg.systemData, "top.desktop", "text/plain;",
                           "InitialPreference=2\n");
         return textFile(xdg);
     },
     "top {e1 e2 e3 e4}"},

    // The query.
    {"an empty file, of a type the MIME database does not hold, has no offers",
     [](XdgTree& xdg, Environment&) {
         // GIO types an empty file application/x-zerosize whatever its suffix. No editor matches,
         // and octet shows that application/octet-stream is not inherited either.
         twoEditors(xdg);
         addKdeApplication(xdg, xdg.systemData, "octet.desktop", "application/octet-stream;");
         return xdg.tree.write("empty.txt", "");
     },
     ""},
    {"a path that does not exist has no offers",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // Only the path is composed and no file is written. Where no type is found,
         // kserviceAnswer returns its empty listing without a query.
         return xdg.tree.path("missing.txt");
     },
     ""},
};

// One cache build a case serves both sides: KService must show the rule, then orvane must
// give KService's answer.
TEST_P(KdeDifferential, KServiceShowsTheRuleAndOrvaneAnswersAsIt) {
    // build changes the fixture's own tree and environment, so it must run before either side is
    // asked. kserviceAnswer indexes the tree, and files written after that would be unknown to its
    // cache.
    const std::string file = GetParam().build(xdg, environment);
    const TiedListing kservice = kserviceAnswer(xdg, environment, file);

    // An expectation rather than an assertion, so that a wrong row still goes on to the comparison
    // with orvane, and one run shows both results.
    EXPECT_EQ(mismatchOfNames(kservice, GetParam().kservice), "")
        << "case: " << GetParam().sentence << "\nexpected: " << GetParam().kservice
        << "\nKService: " << describe(kservice);
    // The skip stands after the check of KService, so the rows are still verified against KService
    // when the tool lacks KDE's rules.
    if (!orvaneHasKdeRules()) {
        GTEST_SKIP() << "the tool does not answer by KDE's rules";
    }
    const RunResult orvane = orvaneKde5(environment, file);
    // Status 0 and an empty error output are demanded of the rows without offers too, including
    // the one whose file does not exist.
    ASSERT_EQ(orvane.exitStatus, 0) << orvane;
    EXPECT_EQ(orvane.err, "");
    const std::optional<std::vector<Listed>> listed = readListing(orvane.out);
    // Unreadable output ends the test here, before the optional is dereferenced below.
    ASSERT_TRUE(listed) << orvane.out;
    // Compared with KService's real answer instead of the row's text, so ties are judged as
    // KService showed them.
    const std::string differs = disagreement(environment, *listed, kservice);
    // For a row with a fault note the check is turned round: agreement fails, so the note cannot
    // outlive the fault. The return keeps such a row from the ordinary check below.
    if (GetParam().orvaneFault != nullptr) {
        EXPECT_NE(differs, "") << "orvane now answers as KService: the case's note that "
                               << GetParam().orvaneFault << " can go";
        return;
    }
    EXPECT_EQ(differs, "") << "case: " << GetParam().sentence
                           << "\nKService: " << describe(kservice)
                           << "\norvane:   " << describe(*listed);
}

// Each row becomes a test of its own with its own fixture object, so one row's files and
// environment changes do not reach the next. caseName builds the test's name from the sentence.
INSTANTIATE_TEST_SUITE_P(Cases, KdeDifferential, ::testing::ValuesIn(cases), caseName);

} // namespace
} // namespace orvane::testing
