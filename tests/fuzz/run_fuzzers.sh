#!/usr/bin/env bash
# Runs each fuzz target of a fuzz build from a corpus of real files, and prints its coverage.
#
#   tests/fuzz/run_fuzzers.sh FUZZ_BUILD SEEDS WORK [libFuzzer options...]
#
# FUZZ_BUILD is the fuzz preset's build folder; its tests/fuzz/targets.txt lists each target
# with the kinds of seed it starts from. SEEDS is what the test suite kept when run with
# ORVANE_FUZZ_SEEDS=SEEDS (mime_cache, desktop, list). WORK is made afresh: each target's
# corpus, grown by the run, and its log. The options go to every target (e.g. -runs=20000,
# -max_total_time=600); ONLY="a b" runs just those targets.
#
# Seed kinds: mime_cache, the suite's compiled caches and the system's freedesktop.org
# database, compiled here by update-mime-database; magic, each of those caches behind a few
# real file headers (two bytes of length, the header, the cache); desktop and list, the
# suite's desktop files and association lists; listing, listings of the applications of those
# desktop files, in json_fuzz's encoding of values.
set -euo pipefail

build=$1 seeds=$2 work=$3
shift 3
rm -rf "$work"
mkdir -p "$work/seeds/mime_cache" "$work/seeds/magic" "$work/seeds/desktop" "$work/seeds/list" \
  "$work/seeds/listing"
for kind in mime_cache desktop list; do
  if [ -d "$seeds/$kind" ]; then
    cp "$seeds/$kind"/* "$work/seeds/$kind/" 2>/dev/null || true
  fi
done

packages=/usr/share/mime/packages
if [ -d "$packages" ] && command -v update-mime-database >/dev/null; then
  mkdir -p "$work/system/mime/packages"
  cp "$packages"/*.xml "$work/system/mime/packages/"
  update-mime-database "$work/system/mime" >"$work/system/log" 2>&1 || cat "$work/system/log"
  cp "$work/system/mime/mime.cache" "$work/seeds/mime_cache/freedesktop.cache"
fi

# Real headers to sniff: a document, images, an archive, a program, markup and text.
samples=$work/samples
mkdir -p "$samples"
printf '%%PDF-1.7\n%%\xe2\xe3\xcf\xd3\n1 0 obj\n' >"$samples/pdf"
printf '\x89PNG\r\n\x1a\n\0\0\0\rIHDR' >"$samples/png"
printf 'GIF89a\x01\0\x01\0' >"$samples/gif"
printf 'PK\x03\x04\x14\0\0\0\x08\0' >"$samples/zip"
printf '\x1f\x8b\x08\0\0\0\0\0' >"$samples/gzip"
printf '<?xml version="1.0"?>\n<svg xmlns="http://www.w3.org/2000/svg"/>\n' >"$samples/svg"
printf '#!/bin/sh\necho hello\n' >"$samples/script"
printf '[Desktop Entry]\nType=Application\n' >"$samples/desktop"
head -c 512 /bin/sh >"$samples/elf"
# One byte of the given value.
byte() { printf '%b' "\\x$(printf %02x "$1")"; }

for cache in "$work/seeds/mime_cache"/*; do
  [ -f "$cache" ] || continue
  for sample in "$samples"/*; do
    length=$(stat -c %s "$sample")
    {
      byte $((length >> 8))
      byte $((length & 255))
      cat "$sample" "$cache"
    } >"$work/seeds/magic/$(basename "$cache").$(basename "$sample")"
  done
done

# json_fuzz reads a value as a kind byte (0xc0 a list, 0xc1 a dictionary, each followed by a
# count; else 0 text, 1 boolean, by the byte modulo 3) and a text as a length byte and bytes.
export LC_ALL=C
text() {
  local value=${1:0:255}
  byte ${#value}
  printf '%s' "$value"
}
entry() { # path, name, whether the default
  printf '\xc1\x03'
  text path
  printf '\x00'
  text "$1"
  text name
  printf '\x00'
  text "$2"
  text isDefault
  printf '\x01'
  byte "$3"
}
for desktop in "$work/seeds/desktop"/*; do
  [ -f "$desktop" ] || continue
  name=$(grep -m1 -a '^Name' "$desktop" | cut -d= -f2- | tr -d '\n' || true)
  {
    printf '\xc0\x02'
    entry "/usr/share/applications/$(basename "$desktop").desktop" "$name" 1
    entry "/home/user/.local/share/applications/x-$(basename "$desktop").desktop" "$name" 0
  } >"$work/seeds/listing/$(basename "$desktop")"
done

status=0
while read -r target kinds; do
  if [ -n "${ONLY:-}" ] && [[ " $ONLY " != *" $target "* ]]; then
    continue
  fi
  corpus=$work/corpus/$target
  mkdir -p "$corpus"
  for kind in ${kinds//,/ }; do
    cp "$work/seeds/$kind"/* "$corpus/" 2>/dev/null || true
  done
  echo "$target: $(find "$corpus" -type f | wc -l) seeds ($kinds)"
  log=$work/$target.log
  if ! "$build/tests/fuzz/$target" -seed=1 -print_final_stats=1 "$@" "$corpus" >"$log" 2>&1; then
    status=1
    tail -n 40 "$log"
  fi
  grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^Done [0-9]+ runs|^stat::(number_of_executed_units|peak_rss_mb)' \
    "$log" | sed "s/^/  /" || true
done <"$build/tests/fuzz/targets.txt"
exit "$status"
