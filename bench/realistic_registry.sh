#!/usr/bin/env bash
# Builds a freedesktop registry from the desktop files of real Debian packages in a temporary
# tree, and compares orvane's listing with the GIO reference program's for sample files of
# common types, under three locales.
#
#   realistic_registry.sh [--build DIR] [--reference 2.86|2.74|PATH] [--cache DIR] [--keep DIR]
#
#   --build DIR   where orvane and tests/gio_reference are (default: the first of build/ci,
#                 build/release, build-*/ that has each)
#   --reference V which GLib answers: 2.86 (default; tests/gio_reference, built from the
#                 release in ../shared/reference), 2.74 (tests/gio_reference_274, the
#                 system's GLib, as Debian 12 ships it), or the path of a reference program
#   --cache DIR   where the downloaded .deb files are kept between runs (default: TREE/debs)
#   --keep DIR    build the tree in DIR and leave it there (bench/run.sh times on it); DIR/env
#                 holds the hermetic environment, DIR/samples.list the sample files
#
# The packages are fetched with `apt-get download` and never installed: only their
# usr/share/applications/**.desktop files are extracted. Programs named by Exec and TryExec
# are fake executables in the tree, never run. Exit status 0 when every listing agrees, 1 when
# some differ, 2 on a setup failure.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(dirname "$here")

# Debian 12 packages whose desktop files claim MIME types: editors, viewers, players, office,
# archivers, browsers, file managers, terminals. About 140 desktop files in all.
packages=(
    gedit mousepad geany kate kwrite vim-common vim-gui-common emacs-gtk emacs-common
    gnome-text-editor pluma featherpad neovim-qt
    eog ristretto gimp inkscape gwenview feh gpicview shotwell gthumb viewnior geeqie
    kolourpaint mtpaint
    evince okular atril zathura zathura-pdf-poppler mupdf qpdfview xpdf djview4 gv foliate
    vlc mpv totem audacious rhythmbox smplayer celluloid parole dragonplayer strawberry
    lollypop quodlibet gnome-music audacity
    libreoffice-common libreoffice-writer libreoffice-calc libreoffice-impress libreoffice-draw
    abiword gnumeric scribus
    file-roller engrampa xarchiver ark lxqt-archiver
    firefox-esr chromium epiphany-browser falkon konqueror
    thunar nautilus pcmanfm caja nemo dolphin
    xterm xfce4-terminal lxterminal konsole gnome-terminal tilix
    transmission-gtk qbittorrent meld ghex okteta gnome-font-viewer baobab gnome-disk-utility
)
# Left without a fake executable, so that their applications are not installed.
missing_programs=(ristretto xarchiver)
# A marker that makes a --keep directory safe to empty on the next run.
marker=.orvane-realistic-registry

build_dir="" cache_dir="" keep_dir="" glib_version=2.86
while (($#)); do
    case $1 in
    --build) build_dir=$2; shift 2 ;;
    --reference) glib_version=$2; shift 2 ;;
    --cache) cache_dir=$2; shift 2 ;;
    --keep) keep_dir=$2; shift 2 ;;
    -h | --help) awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"; exit 0 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done

# shellcheck source=bench/find_binary.sh
source "$here/find_binary.sh"
orvane=$(find_binary orvane)
case $glib_version in
2.86) reference=$(find_binary tests/gio_reference) ;;
2.74) reference=$(find_binary tests/gio_reference_274) ;;
*)
    if [[ ! -x $glib_version || ! -f $glib_version ]]; then
        echo "no reference program at $glib_version (2.86, 2.74 or a path)" >&2
        exit 2
    fi
    reference=$(cd "$(dirname "$glib_version")" && echo "$PWD/$(basename "$glib_version")")
    ;;
esac
if [[ -z $reference ]]; then
    echo "no reference program for GLib $glib_version in ${build_dir:-any build directory}: build the targets gio_reference and gio_reference_274" >&2
    exit 2
fi

if [[ -n $keep_dir ]]; then
    mkdir -p "$keep_dir"
    tree=$(cd "$keep_dir" && pwd)
    if [[ -n $(ls -A "$tree") && ! -e $tree/$marker ]]; then
        echo "$tree is not empty and was not made by this script: not touching it" >&2
        exit 2
    fi
    find "$tree" -mindepth 1 -maxdepth 1 ! -name debs -exec rm -rf {} +
else
    tree=$(mktemp -d "${TMPDIR:-/tmp}/orvane-registry.XXXXXX")
    trap 'rm -rf "$tree"' EXIT
fi
touch "$tree/$marker"
cache_dir=${cache_dir:-$tree/debs}
mkdir -p "$cache_dir"
cache_dir=$(cd "$cache_dir" && pwd)

home=$tree/home
data_home=$home/.local/share
config_home=$home/.config
config_dir=$tree/etc/xdg
system_data=$tree/usr/share
local_data=$tree/usr/local/share
bin=$tree/bin
user_apps=$data_home/applications
system_apps=$system_data/applications
mkdir -p "$user_apps" "$config_home" "$config_dir" "$system_apps" "$local_data" "$bin"

# (a) Fetch the packages, once: a package already in the cache is not fetched again.
apt_updated=0
fetch() {
    (cd "$cache_dir" && apt-get download "$1" >/dev/null 2>&1)
}
failed_packages=()
for package in "${packages[@]}"; do
    compgen -G "$cache_dir/${package}_*.deb" >/dev/null && continue
    if ! fetch "$package"; then
        if ((apt_updated == 0)); then
            apt_updated=1
            apt-get update -qq >/dev/null 2>&1 || true
        fi
        fetch "$package" || failed_packages+=("$package")
    fi
done
((${#failed_packages[@]})) && echo "skipped (could not download): ${failed_packages[*]}"

# (b) The system data directory: each package's usr/share/applications, subdirectories kept.
for package in "${packages[@]}"; do
    for deb in "$cache_dir/${package}"_*.deb; do
        [[ -f $deb ]] || continue
        dpkg-deb --fsys-tarfile "$deb" |
            tar -x -C "$tree" --wildcards './usr/share/applications/*.desktop' 2>/dev/null || true
    done
done
# None of these packages uses a subdirectory, so one application moves into the legacy
# kde4/ one, which makes its desktop-file ID kde4-okteta.desktop.
if [[ -f $system_apps/org.kde.okteta.desktop ]]; then
    mkdir -p "$system_apps/kde4"
    mv "$system_apps/org.kde.okteta.desktop" "$system_apps/kde4/okteta.desktop"
fi
# Programs named by absolute path move into the tree, where a fake can stand for them.
find "$system_apps" -name '*.desktop' -exec sed -i -E "s#^(Exec|TryExec)=/#\\1=$tree/#" {} +

# Sets KEY to VALUE in the [Desktop Entry] group of FILE, adding it where it is missing.
set_key() {
    local file=$1 key=$2 value=$3
    awk -v key="$key" -v value="$value" '
        /^\[/ { if (group && !done) { print key "=" value; done = 1 }
                group = ($0 == "[Desktop Entry]") }
        group && index($0, key "=") == 1 { if (!done) print key "=" value; done = 1; next }
        { print }
        END { if (group && !done) print key "=" value }' "$file" >"$file.new"
    mv "$file.new" "$file"
}
# A user's copies shadow the system files of the same ID: an edited one, a renamed one, a
# hidden one; and one application that exists only for the user.
user_copy() {
    [[ -f $system_apps/$1 ]] && cp "$system_apps/$1" "$user_apps/$1"
}
if user_copy org.gnome.gedit.desktop; then
    set_key "$user_apps/org.gnome.gedit.desktop" Name "gedit (my copy)"
    set_key "$user_apps/org.gnome.gedit.desktop" MimeType "text/plain;"
fi
user_copy org.gnome.Evince.desktop && set_key "$user_apps/org.gnome.Evince.desktop" Name "Evince (mine)"
user_copy mpv.desktop && set_key "$user_apps/mpv.desktop" Hidden true
cat >"$user_apps/userapp-geany-R2D2Q1.desktop" <<'EOF'
[Desktop Entry]
Encoding=UTF-8
Version=1.0
Type=Application
NoDisplay=true
Exec=geany %f
Name=geany
Comment=Custom definition for geany
MimeType=text/markdown;
EOF

# (c) A fake executable for every program that Exec and TryExec name, but the missing ones.
mapfile -t desktop_files < <(find "$system_apps" "$user_apps" -name '*.desktop' | sort)
while IFS= read -r program; do
    [[ " ${missing_programs[*]} " == *" $program "* ]] && continue
    case $program in
    "$tree"/*) target=$program ;;
    /*) continue ;;
    */*) continue ;;
    *) target=$bin/$program ;;
    esac
    mkdir -p "$(dirname "$target")"
    printf '#!/bin/sh\nexit 0\n' >"$target"
    chmod +x "$target"
done < <(python3 "$here/desktop_facts.py" programs "${desktop_files[@]}")

# (d) The machine's own MIME database.
cp -a /usr/share/mime "$system_data/mime"

# (e) The association lists: the user's, the user's GNOME one, the system configuration's
# and the system data directory's, with its GNOME one and the older defaults.list.
cat >"$config_home/mimeapps.list" <<'EOF'
[Default Applications]
text/plain=org.xfce.mousepad.desktop
application/pdf=org.pwmt.zathura-pdf-poppler.desktop
image/png=org.xfce.ristretto.desktop;org.kde.gwenview.desktop
video/mp4=mpv.desktop;io.github.celluloid_player.Celluloid.desktop
inode/directory=thunar.desktop
text/html=firefox-esr.desktop
application/zip=not-installed.desktop;org.kde.ark.desktop
text/x-python=geany.desktop
image/bmp=kde4-okteta.desktop

[Added Associations]
text/markdown=org.gnome.gedit.desktop;
application/json=org.kde.kate.desktop;
text/csv=org.gnome.gedit.desktop;gnumeric.desktop;
application/x-shellscript=org.kde.kate.desktop;geany.desktop;

[Removed Associations]
text/plain=gvim.desktop;vim.desktop;
image/jpeg=gimp.desktop;
application/pdf=xpdf.desktop;
EOF
cat >"$config_home/gnome-mimeapps.list" <<'EOF'
[Default Applications]
text/plain=org.gnome.TextEditor.desktop
image/jpeg=org.gnome.eog.desktop
audio/mpeg=org.gnome.Rhythmbox3.desktop

[Added Associations]
text/x-log=org.gnome.TextEditor.desktop;
EOF
cat >"$config_dir/mimeapps.list" <<'EOF'
[Default Applications]
image/gif=viewnior.desktop

[Removed Associations]
audio/x-wav=audacious.desktop;
EOF
cat >"$system_apps/mimeapps.list" <<'EOF'
[Default Applications]
application/vnd.oasis.opendocument.text=libreoffice-writer.desktop
application/vnd.oasis.opendocument.spreadsheet=libreoffice-calc.desktop
audio/mpeg=audacious.desktop
video/x-matroska=vlc.desktop;smplayer.desktop
text/plain=org.kde.kate.desktop
image/gif=org.xfce.ristretto.desktop

[Added Associations]
text/x-log=org.kde.kate.desktop;
application/x-7z-compressed=org.gnome.FileRoller.desktop;

[Removed Associations]
image/svg+xml=firefox-esr.desktop;chromium.desktop;
EOF

cat >"$system_apps/gnome-mimeapps.list" <<'EOF'
[Default Applications]
application/x-7z-compressed=org.kde.ark.desktop
text/x-tex=geany.desktop
EOF
cat >"$system_apps/defaults.list" <<'EOF'
[Default Applications]
image/webp=geeqie.desktop
text/x-tex=org.kde.kate.desktop
EOF

# (f) Each applications directory's mimeinfo.cache.
update-desktop-database "$user_apps"
update-desktop-database "$system_apps"

# (g) The sample files.
python3 "$here/make_samples.py" "$tree/samples" >"$tree/samples.list"
mapfile -t samples <"$tree/samples.list"

mapfile -t system_files < <(find "$system_apps" -name '*.desktop')
mapfile -t user_files < <(find "$user_apps" -name '*.desktop')
mime_count=$(python3 "$here/desktop_facts.py" mimetypes "${system_files[@]}" "${user_files[@]}" | wc -l)
echo "registry: $tree"
echo "desktop files: ${#system_files[@]} system, ${#user_files[@]} user; distinct MIME types claimed: $mime_count"
echo "programs left missing on purpose: ${missing_programs[*]}"

# (h) The hermetic environment, without the locale, which each run adds.
cat >"$tree/env" <<EOF
HOME=$home
XDG_DATA_HOME=$data_home
XDG_CONFIG_HOME=$config_home
XDG_DATA_DIRS=$local_data:$system_data
XDG_CONFIG_DIRS=$config_dir
XDG_CURRENT_DESKTOP=GNOME
XDG_CACHE_HOME=$home/.cache
PATH=$bin
EOF
mapfile -t environment <"$tree/env"

# One program's listing of a sample, standard output only: GIO warns on standard error about
# lists it ignores, which is no part of the answer. Sets `listing` and `status`.
run_listing() {
    status=0
    listing=$(env -i "${environment[@]}" "${locale[@]}" "$@" 2>/dev/null) || status=$?
}

# Runs both programs on each sample under the locale variables given; counts the agreements.
total_agreed=0 total_compared=0
compare_all() {
    local label=$1
    shift
    local locale=("$@") agreed=0 sample shown ours theirs ours_status theirs_status
    echo
    echo "== locale: ${locale[*]} =="
    for sample in "${samples[@]}"; do
        shown=${sample#"$tree"/}
        run_listing "$reference" "$sample"
        theirs=${listing//$tree/<tree>} theirs_status=$status
        if [[ -z $orvane ]]; then
            printf 'gio only %-28s %s\n' "$shown" \
                "$(python3 "$here/compare_listings.py" --summary "$theirs")"
            continue
        fi
        run_listing "$orvane" "$sample"
        ours=${listing//$tree/<tree>} ours_status=$status
        if [[ $ours == "$theirs" && $ours_status == "$theirs_status" ]]; then
            agreed=$((agreed + 1))
            printf 'agree    %s\n' "$shown"
        else
            printf 'differ   %s\n' "$shown"
            printf '  orvane (exit %s): %s\n' "$ours_status" "$ours"
            printf '  gio    (exit %s): %s\n' "$theirs_status" "$theirs"
            python3 "$here/compare_listings.py" "$ours" "$theirs" | sed 's/^/  - /'
        fi
    done
    if [[ -n $orvane ]]; then
        echo "$label: $agreed of ${#samples[@]} listings agree"
        total_agreed=$((total_agreed + agreed))
        total_compared=$((total_compared + ${#samples[@]}))
    fi
}

echo "orvane: ${orvane:-missing, so only the GIO side runs}"
echo "reference (GLib $glib_version): $reference"
compare_all "en_US" LANG=en_US.UTF-8
compare_all "de_DE, LANGUAGE=fr:de" LANG=de_DE.UTF-8 LANGUAGE=fr:de
# A locale with a country and a modifier: Name[sr@latin] is reached only by dropping the country.
compare_all "sr_RS@latin" LANG=sr_RS.UTF-8@latin
[[ -z $orvane ]] && exit 2
echo
echo "$total_agreed of $total_compared listings agree"
((total_agreed == total_compared))
