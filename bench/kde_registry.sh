#!/usr/bin/env bash
# Compares orvane's listings under KDE Plasma 5's rules with KService 5's on the realistic
# registry, for every MIME type any of its desktop files lists, modulo KService's ties.
#
#   kde_registry.sh [--build DIR] [--cache DIR] [--tree DIR] [--seeds N] [--desktop NAMES]
#
#   --build DIR   where tests/kservice_reference and tests/orvane_type_listing are (default:
#                 the first of build/ci, build/release, build-*/ that has both)
#   --cache DIR   the .deb files of realistic_registry.sh (its --cache)
#   --tree DIR    a registry realistic_registry.sh --keep built, used as it is; without it one
#                 is built in a temporary folder (its GIO comparison runs too, and is shown)
#   --seeds N     how many rebuilds of KService's cache, QT_HASH_SEED 0 to N-1 (default 8)
#   --desktop NAMES  XDG_CURRENT_DESKTOP (default KDE; another session's names show KDE's
#                 rules reading that desktop's lists and OnlyShowIn)
#
# The locale is LANG=en_US.UTF-8. A config folder of the script's own, last in
# XDG_CONFIG_DIRS, holds Debian's menu that kbuildsycoca5 needs
# (/etc/xdg/menus/kf5-applications.menu, libkf5service-bin) and a kde-mimeapps.list; the tree
# itself is not written to. kbuildsycoca5 builds KService's cache in a folder of its own.
# orvane is asked through orvane_type_listing, which prints the tool's listing for a type, as
# most of the types have no sample file.
# Exit status 0 when every type agrees, 1 when some differ, 2 on a setup failure.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(dirname "$here")
menu=/etc/xdg/menus/kf5-applications.menu

build_dir="" cache_dir="" tree="" seeds=8 desktop=KDE
while (($#)); do
    case $1 in
    --build) build_dir=$2; shift 2 ;;
    --cache) cache_dir=$2; shift 2 ;;
    --tree) tree=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --desktop) desktop=$2; shift 2 ;;
    -h | --help) awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"; exit 0 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done

# shellcheck source=bench/find_binary.sh
source "$here/find_binary.sh"
kservice=$(find_binary tests/kservice_reference)
orvane=$(find_binary tests/orvane_type_listing)
if [[ -z $kservice || -z $orvane ]]; then
    echo "no tests/kservice_reference and tests/orvane_type_listing in ${build_dir:-any build directory}: build them (KService 5 and Qt 5 must be installed)" >&2
    exit 2
fi
builder=$(command -v kbuildsycoca5 || true)
if [[ -z $builder || ! -f $menu ]]; then
    echo "kbuildsycoca5 or $menu is missing (Debian package libkf5service-bin)" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-kde.XXXXXX")
trap 'rm -rf "$work"' EXIT
if [[ -z $tree ]]; then
    tree=$work/registry
    cache_args=()
    [[ -n $cache_dir ]] && cache_args=(--cache "$cache_dir")
    "$here/realistic_registry.sh" --keep "$tree" "${cache_args[@]}" | tail -n 1 ||
        [[ -f $tree/env ]] || exit 2
fi
tree=$(cd "$tree" && pwd)
[[ -f $tree/env ]] || { echo "$tree holds no env: not a registry of realistic_registry.sh --keep" >&2; exit 2; }

# The system's KDE list, read only on a KDE session: its defaults count, what it adds or
# removes does not.
mkdir -p "$work/xdg/menus"
cp "$menu" "$work/xdg/menus/"
cat >"$work/xdg/kde-mimeapps.list" <<'LIST'
[Default Applications]
text/markdown=org.kde.kate.desktop
image/jpeg=org.kde.gwenview.desktop
application/x-shellscript=org.kde.kwrite.desktop

[Added Associations]
text/x-log=org.kde.kwrite.desktop;

[Removed Associations]
audio/mpeg=vlc.desktop;
LIST

mapfile -t environment < <(sed -e "s/^XDG_CURRENT_DESKTOP=.*/XDG_CURRENT_DESKTOP=$desktop/" \
    -e "s#^XDG_CONFIG_DIRS=\\(.*\\)#XDG_CONFIG_DIRS=\\1:$work/xdg#" \
    -e "s#^XDG_CACHE_HOME=.*#XDG_CACHE_HOME=$work/cache#" "$tree/env")
environment+=(LANG=en_US.UTF-8 QT_LOGGING_RULES='*=false')
printf '%s\n' "${environment[@]}" >"$work/env"

mapfile -t desktop_files < <(find "$tree/home/.local/share/applications" "$tree/usr/share/applications" -name '*.desktop')
python3 "$here/desktop_facts.py" mimetypes "${desktop_files[@]}" |
    python3 "$here/canonical_types.py" "$tree/usr/share/mime" "$work/types" "$work/unknown"
echo "registry: $tree (${#desktop_files[@]} desktop files)"

# Each program once a seed, over every type: the types a file can have, then apart the names
# no file has (scheme handlers, names the MIME database does not hold).
start=$(date +%s.%N)
for set in types unknown; do
    mapfile -t asked <"$work/$set"
    for ((seed = 0; seed < seeds; seed++)); do
        if ((${#asked[@]} == 0)); then
            : >"$work/$set.kservice.$seed"
            continue
        fi
        if ! env -i "${environment[@]}" QT_HASH_SEED=$seed "$builder" --noincremental \
            >"$work/kbuildsycoca5.log" 2>&1; then
            cat "$work/kbuildsycoca5.log" >&2
            exit 2
        fi
        env -i "${environment[@]}" QT_HASH_SEED=$seed "$kservice" "${asked[@]}" 2>>"$work/kservice.log" \
            >"$work/$set.kservice.$seed"
    done
    ((${#asked[@]})) && env -i "${environment[@]}" ORVANE_RULES=kde5 "$orvane" "${asked[@]}" >"$work/$set.orvane"
    ((${#asked[@]})) || : >"$work/$set.orvane"
done
end=$(date +%s.%N)
printf 'KService: %d cache rebuilds a set of types; all in %.1f s\n' "$seeds" "$(echo "$end - $start" | bc)"

status=0
for set in unknown types; do
    echo
    if [[ $set == types ]]; then
        echo "== the types a file can have =="
    else
        echo "== names no file has: scheme handlers, types the MIME database does not hold =="
    fi
    kservice_files=()
    for ((seed = 0; seed < seeds; seed++)); do kservice_files+=("$work/$set.kservice.$seed"); done
    python3 "$here/kde_compare.py" --env "$work/env" --types "$work/$set" \
        --orvane "$work/$set.orvane" --kservice "${kservice_files[@]}" || status=$?
done
exit "$status"
