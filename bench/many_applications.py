#!/usr/bin/env python3
"""Writes a registry of many generated applications into an empty directory.

    many_applications.py DIR [--count N] [--seed S] [--mime DIR] [--flat]

The same arguments and MIME database give the same files, byte for byte. The tree:
- usr/share/applications: N desktop files (default 10,000), a few dozen of them in vendor
  subfolders (kde4/, wine/Programs/), so that some desktop-file IDs hold a dash for a folder;
  with --flat, all of them in the folder itself, named by those IDs.
  Each has a dozen Name[locale] and Comment[locale] lines, GenericName, Icon, Categories,
  Keywords and a few MimeType entries; about a third have a [Desktop Action] group after the
  [Desktop Entry] one, some are NoDisplay, a few Hidden, some have a TryExec.
- bin/: the program each Exec names (hard links to one fake that only exits, never run).
- home/.config/mimeapps.list: a default and an added association for the queried types.
- env: the hermetic environment, one VAR=value a line, without the locale.
It writes neither the MIME database nor mimeinfo.cache: the caller copies the one and runs
update-desktop-database for the other.

The spread of types: the types that the benchmark's queries ask about (and the other types a
desktop's everyday files have) are each claimed by about twenty applications, as on a
desktop with a few viewers and editors of each kind; every other claim falls on the rest of
the MIME database's types with a long tail (a few types claimed by some hundreds of
applications, most by a few dozen, the rarest by a handful).
"""

import argparse
import os
import random
import sys

# Everyday types, each claimed by exactly this many applications: about as many as claim a
# PDF or a plain text file on a full desktop, however many other applications there are.
EVERYDAY_TYPES = [
    "application/pdf", "text/plain", "inode/directory", "image/png", "image/jpeg",
    "text/html", "application/zip", "audio/mpeg", "video/mp4", "application/x-shellscript",
    "text/markdown", "application/vnd.oasis.opendocument.text",
]
EVERYDAY_CLAIMANTS = 20
# The media of the database's types that desktop files claim (message/, multipart/ and the
# like are the mail reader's business, and update-desktop-database warns about them).
CLAIMED_MEDIA = {"application", "audio", "font", "image", "inode", "model", "text", "video"}
# Types that are no file's but that applications claim all the same.
SCHEME_HANDLERS = ["x-scheme-handler/http", "x-scheme-handler/https", "x-scheme-handler/mailto",
                   "x-scheme-handler/ftp", "x-scheme-handler/irc", "x-scheme-handler/magnet",
                   "x-scheme-handler/sftp", "x-scheme-handler/smb", "x-scheme-handler/tel",
                   "x-scheme-handler/geo"]
# How many MimeType entries an application has, and how often: mostly two or three.
ENTRY_COUNTS = [1, 2, 3, 4, 5]
ENTRY_WEIGHTS = [2, 4, 3, 2, 1]
# The long tail's weight of the type of rank r is 1 / (r + TAIL_OFFSET): the larger the
# offset, the flatter the head (with 30, the most claimed type has about thirty times the
# claims of the least).
TAIL_OFFSET = 30
# Shares of applications with a [Desktop Action] group, NoDisplay=true, Hidden=true, TryExec.
ACTION_SHARE = 0.3
NO_DISPLAY_SHARE = 0.05
HIDDEN_SHARE = 0.005
TRY_EXEC_SHARE = 0.1
# Vendor subfolders and how many applications each holds.
SUBFOLDERS = [("kde4", 40), ("wine/Programs", 20)]
LOCALIZED_LINES = 12

SYLLABLES = ["ar", "bel", "cor", "dan", "el", "fen", "gal", "hex", "ion", "jun", "kal", "lum",
             "mar", "nov", "or", "pix", "quo", "ren", "sol", "tan", "ul", "ver", "wen", "xal",
             "yor", "zen"]
KINDS = ["Editor", "Viewer", "Player", "Manager", "Studio", "Browser", "Reader", "Converter",
         "Organizer", "Tool"]
# The kinds' words in the locales the names are given in (the order of KINDS).
LOCALE_KINDS = {
    "ar": ["محرر", "عارض", "مشغل", "مدير", "استوديو", "متصفح", "قارئ", "محول", "منظم", "أداة"],
    "ca": ["Editor", "Visor", "Reproductor", "Gestor", "Estudi", "Navegador", "Lector",
           "Convertidor", "Organitzador", "Eina"],
    "cs": ["Editor", "Prohlížeč", "Přehrávač", "Správce", "Studio", "Prohlížeč", "Čtečka",
           "Převodník", "Organizátor", "Nástroj"],
    "de": ["Editor", "Betrachter", "Wiedergabe", "Verwaltung", "Studio", "Browser", "Leser",
           "Konverter", "Organisator", "Werkzeug"],
    "el": ["Επεξεργαστής", "Προβολέας", "Αναπαραγωγός", "Διαχειριστής", "Στούντιο",
           "Περιηγητής", "Αναγνώστης", "Μετατροπέας", "Οργανωτής", "Εργαλείο"],
    "es": ["Editor", "Visor", "Reproductor", "Gestor", "Estudio", "Navegador", "Lector",
           "Conversor", "Organizador", "Herramienta"],
    "fi": ["Muokkain", "Katselin", "Soitin", "Hallinta", "Studio", "Selain", "Lukija",
           "Muunnin", "Järjestäjä", "Työkalu"],
    "fr": ["Éditeur", "Visionneuse", "Lecteur", "Gestionnaire", "Studio", "Navigateur",
           "Liseuse", "Convertisseur", "Organiseur", "Outil"],
    "hu": ["Szerkesztő", "Megjelenítő", "Lejátszó", "Kezelő", "Stúdió", "Böngésző", "Olvasó",
           "Átalakító", "Rendező", "Eszköz"],
    "it": ["Editor", "Visualizzatore", "Riproduttore", "Gestore", "Studio", "Browser",
           "Lettore", "Convertitore", "Organizzatore", "Strumento"],
    "ja": ["エディター", "ビューアー", "プレーヤー", "マネージャー", "スタジオ", "ブラウザー",
           "リーダー", "コンバーター", "オーガナイザー", "ツール"],
    "ko": ["편집기", "뷰어", "플레이어", "관리자", "스튜디오", "브라우저", "리더", "변환기",
           "정리 도구", "도구"],
    "nl": ["Editor", "Weergave", "Speler", "Beheerder", "Studio", "Browser", "Lezer",
           "Converter", "Organisator", "Hulpmiddel"],
    "pl": ["Edytor", "Przeglądarka", "Odtwarzacz", "Menedżer", "Studio", "Przeglądarka",
           "Czytnik", "Konwerter", "Organizator", "Narzędzie"],
    "pt_BR": ["Editor", "Visualizador", "Reprodutor", "Gerenciador", "Estúdio", "Navegador",
              "Leitor", "Conversor", "Organizador", "Ferramenta"],
    "ru": ["Редактор", "Просмотрщик", "Проигрыватель", "Менеджер", "Студия", "Браузер",
           "Читалка", "Конвертер", "Органайзер", "Инструмент"],
    "sr@latin": ["Uređivač", "Pregledač", "Plejer", "Upravnik", "Studio", "Pregledač",
                 "Čitač", "Pretvarač", "Organizator", "Alat"],
    "sv": ["Redigerare", "Visare", "Spelare", "Hanterare", "Studio", "Webbläsare", "Läsare",
           "Konverterare", "Organiserare", "Verktyg"],
    "tr": ["Düzenleyici", "Görüntüleyici", "Oynatıcı", "Yönetici", "Stüdyo", "Tarayıcı",
           "Okuyucu", "Dönüştürücü", "Düzenleyici", "Araç"],
    "uk": ["Редактор", "Переглядач", "Програвач", "Менеджер", "Студія", "Браузер",
           "Читач", "Перетворювач", "Органайзер", "Інструмент"],
    "zh_CN": ["编辑器", "查看器", "播放器", "管理器", "工作室", "浏览器", "阅读器", "转换器",
              "整理器", "工具"],
    "zh_TW": ["編輯器", "檢視器", "播放器", "管理員", "工作室", "瀏覽器", "閱讀器", "轉換器",
              "整理器", "工具"],
}
CATEGORIES = ["Utility;", "Office;", "Graphics;", "AudioVideo;Audio;", "AudioVideo;Video;",
              "Development;", "Network;WebBrowser;", "System;FileManager;", "Education;",
              "Science;"]


def tail_types(mime_dir):
    """The database's types of the media that applications claim, and the URL schemes, sorted,
    without the everyday types."""
    with open(os.path.join(mime_dir, "types"), encoding="utf-8") as handle:
        names = {line.strip() for line in handle if line.strip()}
    names = {name for name in names if name.split("/")[0] in CLAIMED_MEDIA}
    return sorted((names | set(SCHEME_HANDLERS)) - set(EVERYDAY_TYPES))


class Application:
    def __init__(self, index, rng):
        self.stem = "".join(rng.choice(SYLLABLES) for _ in range(rng.randint(2, 3)))
        self.kind = rng.randrange(len(KINDS))
        self.name = f"{self.stem.capitalize()} {KINDS[self.kind]} {index}"
        self.program = f"{self.stem}-{index}"
        style = rng.random()
        if style < 0.6:
            self.file = f"org.example.{self.stem.capitalize()}{index}.desktop"
        elif style < 0.9:
            self.file = f"{self.stem}{index}.desktop"
        else:
            self.file = f"{self.stem}-{KINDS[self.kind].lower()}-{index}.desktop"
        self.folder = ""
        self.types = []
        self.no_display = rng.random() < NO_DISPLAY_SHARE
        self.hidden = rng.random() < HIDDEN_SHARE
        self.try_exec = rng.random() < TRY_EXEC_SHARE
        self.action = rng.random() < ACTION_SHARE
        self.locales = sorted(rng.sample(sorted(LOCALE_KINDS), LOCALIZED_LINES))
        self.categories = rng.choice(CATEGORIES)

    @property
    def desktop_id(self):
        return (self.folder.replace("/", "-") + "-" if self.folder else "") + self.file

    def text(self):
        number = self.name.rsplit(" ", 1)[1]
        stem = self.stem.capitalize()
        lines = ["[Desktop Entry]", "Version=1.0", "Type=Application", f"Name={self.name}"]
        lines += [f"Name[{locale}]={stem} {LOCALE_KINDS[locale][self.kind]} {number}"
                  for locale in self.locales]
        lines.append(f"GenericName={KINDS[self.kind]}")
        lines.append(f"Comment=Work with files in the {stem} way")
        lines += [f"Comment[{locale}]={LOCALE_KINDS[locale][self.kind]}: {stem}"
                  for locale in self.locales]
        if self.try_exec:
            lines.append(f"TryExec={self.program}")
        lines.append(f"Exec={self.program} %U")
        lines.append(f"Icon={self.stem}")
        lines.append("Terminal=false")
        lines.append(f"Categories={self.categories}")
        lines.append("MimeType=" + "".join(t + ";" for t in self.types))
        lines.append(f"Keywords={self.stem};{KINDS[self.kind].lower()};")
        lines.append("StartupNotify=true")
        if self.no_display:
            lines.append("NoDisplay=true")
        if self.hidden:
            lines.append("Hidden=true")
        if self.action:
            lines.append("Actions=new-window;")
            lines += ["", "[Desktop Action new-window]", "Name=New Window"]
            lines += [f"Name[{locale}]={LOCALE_KINDS[locale][self.kind]} +"
                      for locale in self.locales[:4]]
            lines.append(f"Exec={self.program} --new-window")
        return "\n".join(lines) + "\n"


def generate(count, seed, mime_dir):
    rng = random.Random(seed)
    tail = tail_types(mime_dir)
    if not tail:
        sys.exit(f"no MIME types in {mime_dir}/types")
    rng.shuffle(tail)
    weights = [1 / (rank + 1 + TAIL_OFFSET) for rank in range(len(tail))]
    applications = [Application(index, rng) for index in range(1, count + 1)]
    for application in applications:
        wanted = rng.choices(ENTRY_COUNTS, ENTRY_WEIGHTS)[0]
        while len(application.types) < wanted:
            chosen = rng.choices(tail, weights)[0]
            if chosen not in application.types:
                application.types.append(chosen)
    for everyday in EVERYDAY_TYPES:
        for application in rng.sample(applications, min(EVERYDAY_CLAIMANTS, count)):
            application.types.insert(rng.randint(0, len(application.types)), everyday)
    moved = rng.sample(applications, min(sum(size for _, size in SUBFOLDERS), count))
    for folder, size in SUBFOLDERS:
        for application in moved[:size]:
            application.folder = folder
        moved = moved[size:]
    return applications


def flatten(applications):
    """Puts each application of a subfolder in the folder itself, under the same ID."""
    for application in applications:
        if application.folder:
            application.file = application.folder.replace("/", "-") + "-" + application.file
            application.folder = ""
    return applications


def write_tree(root, applications):
    apps_dir = os.path.join(root, "usr", "share", "applications")
    bin_dir = os.path.join(root, "bin")
    home = os.path.join(root, "home")
    config_home = os.path.join(home, ".config")
    for path in (apps_dir, bin_dir, os.path.join(home, ".local", "share", "applications"),
                 config_home, os.path.join(root, "etc", "xdg"),
                 os.path.join(root, "usr", "local", "share")):
        os.makedirs(path, exist_ok=True)
    fake = os.path.join(root, "fake-program")
    with open(fake, "w", encoding="utf-8") as out:
        out.write("#!/bin/sh\nexit 0\n")
    os.chmod(fake, 0o755)
    for application in applications:
        folder = os.path.join(apps_dir, application.folder)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, application.file), "w", encoding="utf-8") as out:
            out.write(application.text())
        os.link(fake, os.path.join(bin_dir, application.program))

    claimants = {}
    for application in applications:
        if not application.hidden:
            for name in application.types:
                claimants.setdefault(name, []).append(application.desktop_id)
    defaults, added = [], []
    for everyday in EVERYDAY_TYPES:
        ids = claimants.get(everyday, [])
        if ids:
            defaults.append(f"{everyday}={ids[len(ids) // 2]}")
        other = next((a.desktop_id for a in applications
                      if not a.hidden and a.desktop_id not in ids), None)
        if other:
            added.append(f"{everyday}={other};")
    with open(os.path.join(config_home, "mimeapps.list"), "w", encoding="utf-8") as out:
        out.write("[Default Applications]\n" + "\n".join(defaults) + "\n\n")
        out.write("[Added Associations]\n" + "\n".join(added) + "\n")

    root = os.path.abspath(root)
    with open(os.path.join(root, "env"), "w", encoding="utf-8") as out:
        out.write(f"HOME={root}/home\n"
                  f"XDG_DATA_HOME={root}/home/.local/share\n"
                  f"XDG_CONFIG_HOME={root}/home/.config\n"
                  f"XDG_DATA_DIRS={root}/usr/local/share:{root}/usr/share\n"
                  f"XDG_CONFIG_DIRS={root}/etc/xdg\n"
                  "XDG_CURRENT_DESKTOP=GNOME\n"
                  f"XDG_CACHE_HOME={root}/home/.cache\n"
                  f"PATH={root}/bin\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("dir")
    parser.add_argument("--count", type=int, default=10000)
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--mime", default="/usr/share/mime", help="the MIME database to draw from")
    parser.add_argument("--flat", action="store_true", help="no subfolder: every file in the folder")
    args = parser.parse_args()
    if os.path.exists(args.dir) and os.listdir(args.dir):
        sys.exit(f"{args.dir} is not empty")
    applications = generate(args.count, args.seed, args.mime)
    write_tree(args.dir, flatten(applications) if args.flat else applications)


if __name__ == "__main__":
    main()
