#!/usr/bin/env bash
# Writes the table of letters and numbers in letter_or_number.cpp from GLib's own judgement,
# g_unichar_isalnum (general categories L and N), so that a Key[locale] is accepted exactly
# where that GLib accepts it.
#
#   letter_or_number_table.sh GLIB.tar.xz   from a GLib source release: its
#                                           glib/gunichartables.h read with the lookup of
#                                           glib/guniprop.c
#   letter_or_number_table.sh --installed   from the GLib that pkg-config finds, by calling
#                                           g_unichar_isalnum on every scalar value
#
# The table in the checkout comes from GLib 2.86.5's source release, glib-2.86.5.tar.xz
# (Unicode 16.0.0). The script rewrites the table in place, from its comment to its closing
# "}};", and formats the file with the repository's .clang-format; `git diff` then shows what
# the new GLib changed. Needs cc, pkg-config and GLib's development files (only for its types
# and enumerations when reading a source release), tar with xz, and clang-format.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
table=$here/letter_or_number.cpp
case ${1:-} in
--installed) source=installed ;;
'' | -h | --help)
    awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"
    exit 2
    ;;
*) source=$(realpath "$1") ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints one "{first, last}," per range of consecutive letters and numbers, then the number of
# ranges on a line of its own.
cat >"$work/ranges.c" <<'EOF'
#include <glib.h>
#include <stdio.h>

#ifdef FROM_SOURCE
#include "gunichartables.h"

/* The lookup of glib/guniprop.c, which is not installed. */
#define TTYPE_PART1(Page, Char)                                                                    \
    ((type_table_part1[Page] >= G_UNICODE_MAX_TABLE_INDEX)                                         \
         ? (type_table_part1[Page] - G_UNICODE_MAX_TABLE_INDEX)                                    \
         : (type_data[type_table_part1[Page]][Char]))
#define TTYPE_PART2(Page, Char)                                                                    \
    ((type_table_part2[Page] >= G_UNICODE_MAX_TABLE_INDEX)                                         \
         ? (type_table_part2[Page] - G_UNICODE_MAX_TABLE_INDEX)                                    \
         : (type_data[type_table_part2[Page]][Char]))
#define TYPE(Char)                                                                                 \
    (((Char) <= G_UNICODE_LAST_CHAR_PART1)                                                         \
         ? TTYPE_PART1((Char) >> 8, (Char) & 0xff)                                                 \
         : (((Char) >= 0xe0000 && (Char) <= G_UNICODE_LAST_CHAR)                                   \
                ? TTYPE_PART2(((Char) - 0xe0000) >> 8, (Char) & 0xff)                              \
                : G_UNICODE_UNASSIGNED))

static int isLetterOrNumber(gunichar c) {
    switch (TYPE(c)) {
    case G_UNICODE_DECIMAL_NUMBER:
    case G_UNICODE_LETTER_NUMBER:
    case G_UNICODE_OTHER_NUMBER:
    case G_UNICODE_LOWERCASE_LETTER:
    case G_UNICODE_UPPERCASE_LETTER:
    case G_UNICODE_TITLECASE_LETTER:
    case G_UNICODE_MODIFIER_LETTER:
    case G_UNICODE_OTHER_LETTER:
        return 1;
    default:
        return 0;
    }
}
#else
static int isLetterOrNumber(gunichar c) { return g_unichar_isalnum(c); }
#endif

int main(void) {
    unsigned long count = 0;
    gunichar first = 0;
    int inRange = 0;
    for (gunichar c = 0; c <= 0x110000; ++c) {
        const int member = c < 0x110000 && isLetterOrNumber(c);
        if (member && !inRange) {
            first = c;
        } else if (!member && inRange) {
            printf("{0x%lX, 0x%lX},\n", (unsigned long)first, (unsigned long)(c - 1));
            ++count;
        }
        inRange = member;
    }
    printf("%lu\n", count);
    return 0;
}
EOF

if [ "$source" = installed ]; then
    origin="GLib $(pkg-config --modversion glib-2.0) as installed"
    # shellcheck disable=SC2046
    cc -O1 -o "$work/ranges" "$work/ranges.c" $(pkg-config --cflags --libs glib-2.0)
else
    tar -xJf "$source" -C "$work" --wildcards --no-wildcards-match-slash '*/glib/gunichartables.h'
    tables=$(echo "$work"/*/glib/gunichartables.h)
    [ -f "$tables" ] || { echo "no glib/gunichartables.h in $source" >&2; exit 1; }
    version=$(basename "$(dirname "$(dirname "$tables")")")
    unicode=$(sed -n 's/^#define G_UNICODE_DATA_VERSION "\(.*\)"$/\1/p' "$tables")
    origin="GLib ${version#glib-} (Unicode $unicode)"
    # shellcheck disable=SC2046
    cc -O1 -w -DFROM_SOURCE -I"$(dirname "$tables")" -o "$work/ranges" "$work/ranges.c" \
        $(pkg-config --cflags --libs glib-2.0)
fi
"$work/ranges" >"$work/ranges.txt"
count=$(tail -n 1 "$work/ranges.txt")

{
    echo "// The letters and numbers of $origin, as ranges in order:"
    echo "// what g_unichar_isalnum accepts. Written by letter_or_number_table.sh; do not edit."
    echo "constexpr std::array<Range, $count> lettersAndNumbers = {{"
    sed '$d' "$work/ranges.txt"
    echo "}};"
} >"$work/block"

awk -v block="$work/block" '
    /^\/\/ The letters and numbers of / && !done { while ((getline line < block) > 0) print line; skipping = 1; next }
    skipping { if ($0 == "}};") { skipping = 0; done = 1 } next }
    { print }
    END { if (!done) { print "letter_or_number.cpp: table not found" > "/dev/stderr"; exit 1 } }
' "$table" >"$work/letter_or_number.cpp"
clang-format --style=file --assume-filename="$table" <"$work/letter_or_number.cpp" >"$table"
