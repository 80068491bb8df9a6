/*
 * A table of registry cases drives one parameterized test. Each row's build function fills the
 * fixture's tree, changes the environment where the case needs it, and returns the path to ask
 * about; the test then indexes the applications and hands that path and environment to both
 * programs. No row holds an expected answer: its sentence is a label, and the reference's output
 * decides. A row therefore proves something only if breaking its rule would change the output,
 * which is why many rows add a competing application or list.
 */
#include "tests/differential/registry_case.h"

#include <string>

// Runs GIO's answer (the reference program) and orvane on the same tree, file and environment,
// and compares the two outputs byte for byte.
namespace orvane::testing {
namespace {

// The build functions are lambdas without captures because the field is a plain function pointer,
// so a case can work only through its two parameters. No row gives a third value, so changedIn
// stays null in each. The sentence also yields the test's name, and GoogleTest wants those names
// unique: two rows must not have sentences that come out the same.
const RegistryCase cases[] = {
    {"a default in the user mimeapps.list comes first",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Default Applications]\ntext/plain=b.desktop\n");
         return textFile(xdg);
     }},
    {"a desktop-specific list decides the default before mimeapps.list",
     [](XdgTree& xdg, Environment& environment) {
         twoEditors(xdg);
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Default Applications]\ntext/plain=a.desktop\n");
         // Both lists lie in one folder and name different editors, so the answer tells which was
         // asked first: b for this list, a for the plain one.
         xdg.writeList(xdg.configHome, "gnome-mimeapps.list",
                       "[Default Applications]\ntext/plain=b.desktop\n");
         // The prefix of the list's name is this value in lower case: GNOME selects
         // gnome-mimeapps.list.
         environment["XDG_CURRENT_DESKTOP"] = "GNOME";
         return textFile(xdg);
     }},
    {"a desktop-specific list of another desktop is not read",
     [](XdgTree& xdg, Environment& environment) {
         twoEditors(xdg);
         // b is named only under the prefix kde, which GNOME does not match, so no default counts
         // here and the editors' own claims decide.
         xdg.writeList(xdg.configHome, "kde-mimeapps.list",
                       "[Default Applications]\ntext/plain=b.desktop\n");
         environment["XDG_CURRENT_DESKTOP"] = "GNOME";
         return textFile(xdg);
     }},
    {"with several desktops, the first one's list decides",
     [](XdgTree& xdg, Environment& environment) {
         twoEditors(xdg);
         xdg.writeList(xdg.configHome, "kde-mimeapps.list",
                       "[Default Applications]\ntext/plain=b.desktop\n");
         xdg.writeList(xdg.configHome, "gnome-mimeapps.list",
                       "[Default Applications]\ntext/plain=a.desktop\n");
         // The value is a colon-separated list in order of preference: the KDE list (b) is asked
         // before the GNOME one (a).
         environment["XDG_CURRENT_DESKTOP"] = "KDE:GNOME";
         // The only case in this table to set ORVANE_RULES. The reference receives it as well,
         // since both programs run in the same environment.
         environment["ORVANE_RULES"] = "gio";
         return textFile(xdg);
     }},
    {"the user's mimeapps.list wins over the system config's desktop-specific list",
     [](XdgTree& xdg, Environment& environment) {
         twoEditors(xdg);
         // The folder ranks above the desktop prefix: the lists of configHome are asked before
         // those of configDir, so b from the plain user list beats a from this one.
         xdg.writeList(xdg.configDir, "gnome-mimeapps.list",
                       "[Default Applications]\ntext/plain=a.desktop\n");
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Default Applications]\ntext/plain=b.desktop\n");
         environment["XDG_CURRENT_DESKTOP"] = "GNOME";
         return textFile(xdg);
     }},
    {"a default in a data folder's applications mimeapps.list is honoured",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // The case writes no list in a config folder, so the search for a default has to go on to
         // the data folders.
         xdg.writeList(xdg.systemData + "/applications", "mimeapps.list",
                       "[Default Applications]\ntext/plain=b.desktop\n");
         return textFile(xdg);
     }},
    {"a default that is not installed gives way to the next one in its list",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // The IDs are tried from left to right: missing.desktop has no file, so b.desktop is
         // taken.
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Default Applications]\ntext/plain=missing.desktop;b.desktop;\n");
         return textFile(xdg);
     }},
    {"a default that is not installed, alone, gives way to the associations",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // The only ID named leads nowhere, so the default must come from a and b, which claim the
         // type in their own files.
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Default Applications]\ntext/plain=missing.desktop\n");
         return textFile(xdg);
     }},
    {"a default that does not claim the type is still the default",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // Viewer claims image/png alone, so its tie to text/plain rests wholly on the list below.
         xdg.addApplication(xdg.systemData, "viewer.desktop", "Viewer", "image/png;");
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Default Applications]\ntext/plain=viewer.desktop\n");
         return textFile(xdg);
     }},
    {"an added association in the user config comes before the claims",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         xdg.addApplication(xdg.systemData, "viewer.desktop", "Viewer", "image/png;");
         // The line brings in an application that does not claim the type and moves forward one
         // that does. b is then known from both the list and its claim but is to be listed once:
         // viewer, b, a.
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Added Associations]\ntext/plain=viewer.desktop;b.desktop;\n");
         return textFile(xdg);
     }},
    {"a removed association in the user config hides a system application",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // a stays installed and loses only its tie to text/plain, which leaves b.
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Removed Associations]\ntext/plain=a.desktop;\n");
         return textFile(xdg);
     }},
    // GIO filters a folder's mimeinfo.cache entries by that folder's removals only where its
    // lists also add applications for the type: into an empty list they go unfiltered.
    {"a data folder's removed association hides later folders' apps, not its own cached ones",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.dataHome, "user.desktop", "User Editor", "text/plain;");
         xdg.addApplication(xdg.systemData, "system.desktop", "System Editor", "text/plain;");
         xdg.addApplication(xdg.vendorData, "vendor.desktop", "Vendor Editor", "text/plain;");
         xdg.addApplication(xdg.vendorData, "other.desktop", "Other Editor", "text/plain;");
         // The folders rank dataHome, systemData, vendorData, and the removal sits in the middle
         // one, naming an application of each. User Editor was already found in an earlier folder,
         // and System Editor comes from this folder's own cache, so both stay; Vendor Editor comes
         // later and goes. Other Editor, which is not named, shows that the later folder is still
         // read.
         xdg.writeList(xdg.systemData + "/applications", "mimeapps.list",
                       "[Removed Associations]\n"
                       "text/plain=user.desktop;system.desktop;vendor.desktop;\n");
         return textFile(xdg);
     }},
    {"a data folder's removed association hides its own app where it also adds for the type",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.systemData, "system.desktop", "System Editor", "text/plain;");
         xdg.addApplication(xdg.systemData, "other.desktop", "Other Editor", "text/plain;");
         xdg.addApplication(xdg.systemData, "viewer.desktop", "Viewer", "image/png;");
         // Adding viewer means the folder's list for the type is no longer empty when its cache is
         // read, so the cached IDs are now held against the removals: system.desktop goes,
         // other.desktop stays.
         xdg.writeList(xdg.systemData + "/applications", "mimeapps.list",
                       "[Added Associations]\ntext/plain=viewer.desktop;\n"
                       "[Removed Associations]\ntext/plain=system.desktop;\n");
         return textFile(xdg);
     }},
    {"an empty added association is enough for a data folder's removals to hide its own apps",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // The key is present but names no application. Its presence is what counts: a is removed
         // although nothing was added, and b remains. Treating an empty value like a missing key
         // would bring a back.
         xdg.writeList(xdg.systemData + "/applications", "mimeapps.list",
                       "[Added Associations]\ntext/plain=\n"
                       "[Removed Associations]\ntext/plain=a.desktop;\n");
         return textFile(xdg);
     }},
    {"an added association in a data folder lists an application of a later folder",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.systemData, "system.desktop", "System Editor", "text/plain;");
         xdg.addApplication(xdg.vendorData, "viewer.desktop", "Viewer", "image/png;");
         // The list names an ID that its own folder does not hold. An added ID is looked up across
         // the data folders, not just beside the list, so the viewer in vendorData is found.
         xdg.writeList(xdg.systemData + "/applications", "mimeapps.list",
                       "[Added Associations]\ntext/plain=viewer.desktop;\n");
         return textFile(xdg);
     }},
    {"an association removed by the user config but added by a data folder stays removed",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         xdg.addApplication(xdg.systemData, "viewer.desktop", "Viewer", "image/png;");
         xdg.writeList(xdg.systemData + "/applications", "mimeapps.list",
                       "[Added Associations]\ntext/plain=viewer.desktop;\n");
         // The config folder is read before the data folders, so viewer is already barred when the
         // system's list adds it; a and b remain.
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Removed Associations]\ntext/plain=viewer.desktop;\n");
         return textFile(xdg);
     }},
    {"without XDG_DATA_HOME and XDG_CONFIG_HOME, the folders under HOME are used",
     [](XdgTree& xdg, Environment& environment) {
         twoEditors(xdg);
         xdg.addApplication(xdg.dataHome, "mine.desktop", "Mine", "text/plain;");
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Default Applications]\ntext/plain=b.desktop\n");
         // The tree was written through dataHome and configHome. With both variables gone, each
         // program has to derive its folders from HOME, as .local/share and .config.
         environment.erase("XDG_DATA_HOME");
         environment.erase("XDG_CONFIG_HOME");
         return textFile(xdg);
     }},
    {"a user's copy of an application shadows the system one",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // The user's data folder ranks first, so this file owns the ID: a is to appear once, as
         // My Editor A.
         xdg.addApplication(xdg.dataHome, "a.desktop", "My Editor A", "text/plain;");
         return textFile(xdg);
     }},
    {"a user's copy that no longer claims the type removes the system one",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // The copy takes over the ID as a whole, its types included. The system file's claim to
         // text/plain no longer counts, and b alone is left.
         xdg.addApplication(xdg.dataHome, "a.desktop", "My Editor A", "image/png;");
         return textFile(xdg);
     }},
    {"a user's copy whose program is missing lets the system copy of that ID through",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // The program named by TryExec cannot be found, so the copy is passed over as if it were
         // absent, and the lookup of a.desktop goes on to the system folder.
         xdg.addApplication(xdg.dataHome, "a.desktop", "Broken A", "text/plain;",
                            "TryExec=no-such-program\n");
         return textFile(xdg);
     }},
    {"a default whose user copy cannot run falls back to the system copy",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // This copy both claims another type and cannot run. The type alone would not matter,
         // since a default need not claim it; the missing program is what sends the lookup on to
         // the system's b.desktop.
         xdg.addApplication(xdg.dataHome, "b.desktop", "Broken B", "image/png;",
                            "TryExec=no-such-program\n");
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Default Applications]\ntext/plain=b.desktop\n");
         return textFile(xdg);
     }},
    {"a default in a data folder's defaults.list is honoured",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // The file has the group and syntax of a mimeapps.list, but lies beside the applications
         // under another name.
         xdg.writeList(xdg.systemData + "/applications", "defaults.list",
                       "[Default Applications]\ntext/plain=b.desktop\n");
         return textFile(xdg);
     }},
    {"a desktop file that does not parse, or does not start with Desktop Entry, is not listed",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // The bad line comes last, after all the keys that matter, so c drops out only if the
         // file is rejected as a whole rather than read up to the error.
         xdg.writeDesktopFile(xdg.systemData, "c.desktop",
                              desktopEntry("Name=C\nExec=app\nMimeType=text/plain;\nnot a pair\n"));
         // Here the syntax is sound and a full Desktop Entry group follows; what rules d out is
         // that another group comes first.
         xdg.writeDesktopFile(xdg.systemData, "d.desktop",
                              "[Other]\nX=1\n" +
                                  desktopEntry("Name=D\nExec=app\nMimeType=text/plain;\n"));
         return textFile(xdg);
     }},
    {"an ID in the first system folder shadows the same ID in the second",
     [](XdgTree& xdg, Environment&) {
         // The first folder that holds an ID owns it. Its a.desktop claims image/png only, so the
         // claim to text/plain in the second folder is void and Vendor B is the one left.
         xdg.addApplication(xdg.systemData, "a.desktop", "System A", "image/png;");
         xdg.addApplication(xdg.vendorData, "a.desktop", "Vendor A", "text/plain;");
         xdg.addApplication(xdg.vendorData, "b.desktop", "Vendor B", "text/plain;");
         return textFile(xdg);
     }},
    {"a Hidden application is not listed",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         xdg.addApplication(xdg.systemData, "c.desktop", "Hidden C", "text/plain;",
                            "Hidden=true\n");
         return textFile(xdg);
     }},
    {"a Hidden user copy hides the system application of that ID",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // Unlike a missing program, Hidden ends the search for the ID: the user's copy is not
         // listed, and the system's a.desktop is not reached either. b remains.
         xdg.addApplication(xdg.dataHome, "a.desktop", "Hidden A", "text/plain;", "Hidden=true\n");
         return textFile(xdg);
     }},
    // GIO's default lookup loads the named desktop file without asking whether it is Hidden.
    {"a Hidden application named as the default is still the default",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         xdg.addApplication(xdg.systemData, "c.desktop", "Hidden C", "text/plain;",
                            "Hidden=true\n");
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Default Applications]\ntext/plain=c.desktop;\n");
         return textFile(xdg);
     }},
    {"an application whose TryExec program is missing is not listed",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         xdg.addApplication(xdg.systemData, "c.desktop", "C", "text/plain;",
                            "TryExec=no-such-program\n");
         // The counterpart of c: this TryExec program can be found, so d must be listed. It shows
         // that c is dropped for the missing program and not for having the key.
         xdg.addApplication(xdg.systemData, "d.desktop", "D", "text/plain;", "TryExec=app\n");
         return textFile(xdg);
     }},
    {"an application whose Exec program is missing is not listed",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // Without a TryExec, the program to look for is the first word of the Exec line.
         xdg.writeDesktopFile(xdg.systemData, "c.desktop",
                              desktopEntry("Name=C\nExec=no-such-program %f\n"
                                           "MimeType=text/plain;\n"));
         // d gives its program as a quoted absolute path, so the quotes have to be taken off
         // before the file is looked for.
         xdg.writeDesktopFile(
             xdg.systemData, "d.desktop",
             desktopEntry("Name=D\nExec=\"" + xdg.bin + "/app\" %f\nMimeType=text/plain;\n"));
         return textFile(xdg);
     }},
    // An empty TryExec names no program to look for, so it cannot stand for the Exec line's
    // program when that is empty too: the empty program is looked for, and never found. Named
    // as the default, such a file would otherwise take the default from a real application.
    {"an application whose TryExec and Exec program are both empty is not listed",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         xdg.writeDesktopFile(xdg.systemData, "c.desktop",
                              desktopEntry("Name=C\nTryExec=\nExec=\"\"\n"
                                           "MimeType=text/plain;\n"));
         // The same empty program in the other kind of quotes, with a field code after it: %f must
         // not be taken for the program's name.
         xdg.writeDesktopFile(xdg.systemData, "d.desktop",
                              desktopEntry("Name=D\nTryExec=\nExec='' %f\n"
                                           "MimeType=text/plain;\n"));
         // Both files head the default list, so one wrongly accepted would show as the default in
         // place of a real editor.
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Default Applications]\ntext/plain=c.desktop;d.desktop;\n");
         return textFile(xdg);
     }},
    {"a NoDisplay application is listed, a Link is not",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.systemData, "a.desktop", "Quiet", "text/plain;",
                            "NoDisplay=true\n");
         // The link has a MimeType line like an application's, so only its Type keeps it out of
         // the answer.
         xdg.writeDesktopFile(xdg.systemData, "link.desktop",
                              "[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.org/\n"
                              "MimeType=text/plain;\n");
         return textFile(xdg);
     }},
    {"an application in a subfolder has the folder in its ID",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // The slash of the path below applications becomes a hyphen in the ID: kde/write.desktop
         // is kde-write.desktop, the name that the list must use.
         xdg.addApplication(xdg.systemData, "kde/write.desktop", "KDE Write", "text/plain;");
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Default Applications]\ntext/plain=kde-write.desktop\n");
         return textFile(xdg);
     }},
    {"a C source file lists its own editors, then the text/plain ones",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         xdg.addApplication(xdg.systemData, "ide.desktop", "IDE", "text/x-csrc;");
         // The shared MIME database makes text/x-csrc a subclass of text/plain. The lookup takes
         // the specific type first, giving IDE, and then goes up to the parent for a and b.
         return xdg.tree.write("main.c", "int main(void) { return 0; }\n");
     }},
    {"a C source file's own editor wins over a text/plain default",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         xdg.addApplication(xdg.systemData, "ide.desktop", "IDE", "text/x-csrc;");
         // This default belongs to the parent type. It is asked only after text/x-csrc has been
         // settled, and IDE's claim settles it, so an explicit default loses to a mere claim.
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Default Applications]\ntext/plain=b.desktop\n");
         return xdg.tree.write("main.c", "int main(void) { return 0; }\n");
     }},
    {"a C source file with no editor of its own takes the text/plain default",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // Nothing claims text/x-csrc here, so the search for a default moves up to text/plain and
         // finds b.
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Default Applications]\ntext/plain=b.desktop\n");
         return xdg.tree.write("main.c", "int main(void) { return 0; }\n");
     }},
    {"an application that lists an alias opens files of the canonical type",
     [](XdgTree& xdg, Environment&) {
         // application/x-pdf is an alias of application/pdf. Reader claims only the alias and
         // Viewer only the canonical name, so comparing the names as written would lose Reader.
         xdg.addApplication(xdg.systemData, "reader.desktop", "Reader", "application/x-pdf;");
         xdg.addApplication(xdg.systemData, "viewer.desktop", "Viewer", "application/pdf;");
         return xdg.tree.write("paper.pdf", "%PDF-1.4\n");
     }},
    {"a default given for an alias is the default of the canonical type",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.systemData, "reader.desktop", "Reader", "application/pdf;");
         xdg.addApplication(xdg.systemData, "viewer.desktop", "Viewer", "application/pdf;");
         // Both applications claim the canonical type, so only this line singles out Viewer. Its
         // key has to be mapped from the alias to application/pdf to take effect.
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Default Applications]\napplication/x-pdf=viewer.desktop\n");
         return xdg.tree.write("paper.pdf", "%PDF-1.4\n");
     }},
    {"a file without a known extension is typed by its contents",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.systemData, "viewer.desktop", "Viewer", "application/pdf;");
         twoEditors(xdg);
         // The name tells nothing, so the leading %PDF- must give the type. The text editors are
         // there to show up if the file were taken for text.
         return xdg.tree.write("paper", "%PDF-1.4\n");
     }},
    {"text without a known extension is text/plain",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         return xdg.tree.write("README", "Read me first.\n");
     }},
    {"a name localized for LANG is shown",
     [](XdgTree& xdg, Environment& environment) {
         xdg.addApplication(xdg.systemData, "a.desktop", "Editor", "text/plain;",
                            "Name[fr]=Éditeur\nName[de]=Bearbeiter\n");
         // There is no name for fr_FR, so the lookup drops the country and the encoding and takes
         // Name[fr], Éditeur.
         environment["LANG"] = "fr_FR.UTF-8";
         return textFile(xdg);
     }},
    {"a name localized for the country is preferred to the language's",
     [](XdgTree& xdg, Environment& environment) {
         xdg.addApplication(xdg.systemData, "a.desktop", "Editor", "text/plain;",
                            "Name[pt]=Editor PT\nName[pt_BR]=Editor BR\n");
         // pt_BR is tried before pt, giving Editor BR. The file holds the pt name first, so taking
         // the first one that fits would give the wrong answer.
         environment["LANG"] = "pt_BR.UTF-8";
         return textFile(xdg);
     }},
    {"LANGUAGE is tried in order and overrides LANG",
     [](XdgTree& xdg, Environment& environment) {
         xdg.addApplication(xdg.systemData, "a.desktop", "Editor", "text/plain;",
                            "Name[fr]=Éditeur\nName[de]=Bearbeiter\n");
         environment["LANG"] = "fr_FR.UTF-8";
         // The file has no es name, so de is next and gives Bearbeiter. LANG alone would have
         // given Éditeur, which tells the two variables apart.
         environment["LANGUAGE"] = "es:de:fr";
         return textFile(xdg);
     }},
    {"a PATH that is not set is the C library's default",
     [](XdgTree& xdg, Environment& environment) {
         xdg.addApplication(xdg.systemData, "sh.desktop", "Shell Editor", "text/plain;",
                            "Exec=sh %f\n");
         xdg.addApplication(xdg.systemData, "a.desktop", "Editor", "text/plain;");
         // The variable is erased, not emptied: an empty PATH is a different setting from none.
         // The search for sh then has to use the default path.
         environment.erase("PATH");
         return textFile(xdg);
     }},
    {"LC_ALL=C selects the plain name",
     [](XdgTree& xdg, Environment& environment) {
         xdg.addApplication(xdg.systemData, "a.desktop", "Editor", "text/plain;",
                            "Name[fr]=Éditeur\n");
         environment["LANG"] = "fr_FR.UTF-8";
         // LC_ALL outranks LANG, and the C locale asks for no translation, so Editor is shown
         // although a French name exists.
         environment["LC_ALL"] = "C";
         return textFile(xdg);
     }},
    {"a missing or non-UTF-8 name gives way to the file name",
     [](XdgTree& xdg, Environment&) {
         xdg.writeDesktopFile(xdg.systemData, "org.example.Plain.desktop",
                              desktopEntry("Exec=app %f\nMimeType=text/plain;\n"));
         // The byte E9 is an é in Latin-1 but cannot stand alone in UTF-8, so this name is treated
         // like the one missing from the file above.
         xdg.addApplication(xdg.systemData, "latin1.desktop", "Caf\xe9", "text/plain;");
         return textFile(xdg);
     }},
    {"a mimeinfo.cache line holding an ID that is not UTF-8 is lost with all its IDs",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.systemData, "editor.desktop", "Editor", "text/plain;");
         // The cache has a line for each type, and this application claims two, so it spoils both
         // lines of the vendor folder: Writer is lost with it for text/plain. Editor stays, as the
         // system folder has a cache of its own.
         xdg.addApplication(xdg.vendorData, "caf\xe9.desktop", "Cafe", "text/plain;image/png;");
         xdg.addApplication(xdg.vendorData, "writer.desktop", "Writer", "text/plain;");
         xdg.addApplication(xdg.vendorData, "viewer.desktop", "Viewer", "image/png;");
         // Viewer's cache line is lost too, but this list names it by ID, which does not depend on
         // the cache.
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Added Associations]\ntext/plain=viewer.desktop;\n");
         return textFile(xdg);
     }},
    {"a directory lists the folder handlers",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.systemData, "files.desktop", "Files", "inode/directory;");
         twoEditors(xdg);
         // Returns a folder instead of a file: its type is inode/directory, so the text editors
         // have no part in the answer.
         return xdg.tree.mkdir("Documents");
     }},
    {"a FIFO is typed inode/fifo and not opened",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.systemData, "pipes.desktop", "Pipes", "inode/fifo;");
         twoEditors(xdg);
         // The .txt ending would suggest text/plain, so the kind of file must be asked before its
         // name. Opening a FIFO for reading would also block, since nothing writes to it.
         return xdg.tree.mkfifo("pipe.txt");
     }},
    {"a broken symbolic link is typed inode/symlink",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.systemData, "links.desktop", "Links", "inode/symlink;");
         twoEditors(xdg);
         // The target comes first, then the link. The target is never made, and the link's .txt
         // ending must not turn it into text.
         return xdg.tree.symlink("nowhere.txt", "dangling.txt");
     }},
    {"a symbolic link to a file is typed by its target",
     [](XdgTree& xdg, Environment&) {
         xdg.addApplication(xdg.systemData, "links.desktop", "Links", "inode/symlink;");
         twoEditors(xdg);
         // The inner call writes notes.txt first, so the target exists. The link's own name has no
         // ending to go by.
         return xdg.tree.symlink(textFile(xdg), "link");
     }},
    {"a path through a missing folder and .. names the file it spells",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // The file must exist, but its path is dropped: the one returned goes through a folder
         // that is never made. The system could not resolve that path as it stands; folding the ..
         // in the text leaves notes.txt.
         textFile(xdg);
         return xdg.tree.path("missing/../notes.txt");
     }},
    {"a link to nowhere named like an ID in an earlier folder masks that ID",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // The link cannot be opened, yet its name is taken in the folder that ranks first. The
         // system's a.desktop is therefore not reached, and b is left.
         xdg.tree.symlink("nowhere.desktop", xdg.dataHome + "/applications/a.desktop");
         return textFile(xdg);
     }},
    {"a folder named like an ID in an earlier folder masks that ID",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // The same rule for an entry that exists but can never be read as a desktop file.
         xdg.tree.mkdir(xdg.dataHome + "/applications/a.desktop");
         return textFile(xdg);
     }},
    {"a FIFO named like an ID in an earlier folder masks that ID",
     [](XdgTree& xdg, Environment& environment) {
         twoEditors(xdg);
         // A data folder the tree does not index: update-desktop-database would wait on the FIFO.
         const std::string data = xdg.tree.mkdir("unindexed/share");
         xdg.tree.mkfifo(data + "/applications/a.desktop");
         // Puts the new folder in the place of the fixture's dataHome, for this case only, so that
         // it ranks before the system folder holding the real a.desktop.
         environment["XDG_DATA_HOME"] = data;
         return textFile(xdg);
     }},
    {"a link to itself named like an ID in an earlier folder masks that ID",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // A relative target is resolved from the link's own folder, so the link leads back to
         // itself. Following it fails with a loop error instead of a missing file, and the outcome
         // has to be the same.
         xdg.tree.symlink("a.desktop", xdg.dataHome + "/applications/a.desktop");
         return textFile(xdg);
     }},
    {"a link to nowhere masks its ID also where the folder is answered from its listing",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         xdg.tree.symlink("nowhere.desktop", xdg.dataHome + "/applications/a.desktop");
         xdg.addApplication(xdg.dataHome, "mine.desktop", "Mine", "text/plain;");
         // Enough IDs that are nowhere for the earlier folder to be listed rather than looked in.
         std::string ids;
         // Gives absent0 to absent1099, none of which has a file in any folder.
         for (int i = 0; i < 1100; ++i) {
             ids += "absent" + std::to_string(i) + ".desktop;";
         }
         // a.desktop closes the line, so the masked ID is asked for together with the 1,100 absent
         // ones. The listing has to count the link as an entry, or the system's a.desktop would
         // come through.
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Added Associations]\ntext/plain=" + ids + "a.desktop;\n");
         return textFile(xdg);
     }},
    {"a cache line of thousands of applications is read whole",
     [](XdgTree& xdg, Environment&) {
         // 2,100 IDs of 30 bytes: update-desktop-database writes a text/plain line of 67 kB.
         for (int i = 0; i < 2100; ++i) {
             // Starting at 10000 gives each number five digits, up to 12099, so the IDs are
             // distinct and all of one length.
             const std::string number = std::to_string(10000 + i);
             xdg.addApplication(xdg.systemData, "org.example.Editor" + number + ".desktop",
                                "Editor " + number, "text/plain;");
         }
         return textFile(xdg);
     }},
    {"a list line of thousands of applications is read whole, and the lines after it",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         std::string ids;
         for (int i = 0; i < 2100; ++i) {
             // Each ID takes 33 bytes with its semicolon, so 2,100 of them make 69,300 bytes on
             // one line.
             ids += "org.example.Missing" + std::to_string(10000 + i) + ".desktop;";
         }
         // What matters stands at the end of each long line: b as the default in the first, a as
         // the removed one in the second. A line cut short would lose the default, or let a back
         // in.
         xdg.writeList(xdg.configHome, "mimeapps.list",
                       "[Default Applications]\ntext/plain=" + ids +
                           "b.desktop;\n"
                           "[Removed Associations]\ntext/plain=" +
                           ids + "a.desktop;\n");
         return textFile(xdg);
     }},
    {"a nonexistent path lists nothing",
     [](XdgTree& xdg, Environment&) {
         twoEditors(xdg);
         // Only spells the path; nothing is created there. Both programs must still exit with 0,
         // as the test asks of every case.
         return xdg.tree.path("missing.txt");
     }},
};

TEST_P(DifferentialRegistry, OrvaneAnswersAsGio) {
    // The build function changes the fixture's tree and environment in place, and some cases erase
    // or replace variables, so both runs have to come after it and use the environment it leaves.
    const std::string file = GetParam().build(xdg, environment);
    // Has to follow the build, since the index is made from the desktop files that the case has
    // just written, and precede both runs, which are to find the same caches.
    xdg.indexApplications();

    const RunResult gio = run(GIO_REFERENCE_BINARY, {file}, environment);
    const RunResult orvane = run(ORVANE_BINARY, {file}, environment);

    // Ends the test at once: without a successful reference there is nothing to compare with. The
    // checks below do not stop it, so a failing orvane still has its output shown next to GIO's.
    ASSERT_EQ(gio.exitStatus, 0) << gio;
    EXPECT_EQ(orvane.exitStatus, 0) << orvane;
    // The message is built only when the outputs differ, so the extra run that asks for the file's
    // type costs nothing in a passing case. It helps to tell a wrong type from a wrong choice of
    // applications.
    EXPECT_EQ(orvane.out, gio.out) << "case: " << GetParam().sentence << "\nGIO types the file as: "
                                   << run(GIO_REFERENCE_BINARY, {"--type", file}, environment).out
                                   << "GIO:    " << gio.out << "orvane: " << orvane.out;
    // A warning counts as a failure even where the answer itself is right.
    EXPECT_EQ(orvane.err, "");
}

// ValuesIn copies the rows, which is enough: their pointers lead to string literals and functions
// that last as long as the program.
INSTANTIATE_TEST_SUITE_P(Cases, DifferentialRegistry, ::testing::ValuesIn(cases), caseName);

} // namespace
} // namespace orvane::testing
