#!/usr/bin/env bash
# The benchmark: what one query costs orvane, beside the GIO reference program and the least
# any process costs (a do-nothing program linked fully statically), on the realistic registry
# and on a generated registry of many applications with and without its mimeinfo.cache.
# Measurement only: nothing here passes or fails on a figure.
#
#   run.sh [--build DIR] [--reference PATH] [--tree DIR] [--cache DIR] [--runs N] [--count N]
#
#   --build DIR       the Release build directory made here (default: build-bench in the checkout)
#   --reference PATH  the GIO reference program (default: DIR/tests/gio_reference; a program in
#                     DIR/tests/ is built as the target of its name)
#   --tree DIR        where the registries are built and kept (default: TMPDIR/orvane-bench)
#   --cache DIR       where the downloaded .deb files are kept (default: TREE/realistic/debs)
#   --runs N          hyperfine's least number of runs of each command (default: 100)
#   --count N         the generated registry's number of applications (default: 10000)
#   --rounds N        rounds of the interleaved run (default: 1000)
#
# After the table, an interleaved run (interleave.c) times orvane on the realistic PDF and on
# the generated registry with its cache, the limit program and the replay of that PDF query
# (system_work.py, from an strace of it), the floor and the reference: one run of each in
# turn, the order rotated each round, pinned to one CPU and then unpinned.
#
# Needs cmake and ninja (the presets' generator), a C++ compiler, a C compiler with the static
# C library (libc6-dev), GIO's development files, hyperfine, valgrind, strace, GNU time
# (/usr/bin/time), readelf (binutils), and what realistic_registry.sh needs.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(dirname "$here")
build_dir=$repo/build-bench
reference=""
work=${TMPDIR:-/tmp}/orvane-bench
cache_dir=""
runs=100
count=10000
rounds=1000
while (($#)); do
    case $1 in
    --build) build_dir=$2; shift 2 ;;
    --reference) reference=$2; shift 2 ;;
    --tree) work=$2; shift 2 ;;
    --cache) cache_dir=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --count) count=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    -h | --help) awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"; exit 0 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done
for tool in cmake ninja c++ cc hyperfine valgrind strace /usr/bin/time readelf python3 update-desktop-database; do
    if ! command -v "$tool" >/dev/null; then
        echo "missing: $tool (apt-get install -y hyperfine valgrind strace time cmake ninja-build g++ binutils desktop-file-utils)" >&2
        exit 2
    fi
done
mkdir -p "$work" "$build_dir"
work=$(cd "$work" && pwd)
build_dir=$(cd "$build_dir" && pwd)
reference=${reference:-$build_dir/tests/gio_reference}

# The Release build, with the tests' targets so that the reference program is built too.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
targets=(orvane)
[[ $reference == "$build_dir/tests/"* ]] && targets+=("$(basename "$reference")")
cmake --preset release -S "$repo" -B "$build_dir" -DORVANE_TESTS=ON >/dev/null
cmake --build "$build_dir" --target "${targets[@]}" -j"$jobs" >/dev/null
orvane=$build_dir/orvane
if [[ ! -x $reference || ! -f $reference ]]; then
    echo "no reference program at $reference" >&2
    exit 2
fi
reference=$(cd "$(dirname "$reference")" && pwd)/$(basename "$reference")

# The floor: no loader, no shared library, nothing but exec, exit and the kernel's set-up.
floor=$build_dir/bench-floor
cc -O2 -static "$here/floor.c" -o "$floor"
if readelf -lW "$floor" | grep -q 'program interpreter' || readelf -dW "$floor" | grep -q NEEDED; then
    echo "the floor program is not linked statically (is the static C library, libc6-dev, installed?)" >&2
    exit 2
fi

# The realistic registry, with the agreement of orvane and the reference on it.
realistic=$work/realistic
registry_args=(--build "$build_dir" --reference "$reference" --keep "$realistic")
[[ -n $cache_dir ]] && registry_args+=(--cache "$cache_dir")
registry_status=0
"$here/realistic_registry.sh" "${registry_args[@]}" >"$work/realistic.log" 2>&1 || registry_status=$?
if ((registry_status > 1)); then
    cat "$work/realistic.log" >&2
    exit 2
fi

# The generated registry, once with a fresh mimeinfo.cache and once without one. A directory
# left by an earlier run carries the marker; any other is not touched.
marker=.orvane-generated-registry
generated() {
    local dir=$1
    if [[ -e $dir ]]; then
        if [[ ! -e $dir/$marker ]]; then
            echo "$dir exists and was not made by this script: not touching it" >&2
            exit 2
        fi
        rm -rf "$dir"
    fi
    python3 "$here/many_applications.py" "$dir" --count "$count" "${@:2}"
    touch "$dir/$marker"
    cp -a /usr/share/mime "$dir/usr/share/mime"
}
many=$work/apps-$count
many_flat=$work/apps-$count-flat
many_uncached=$work/apps-$count-no-cache
generated "$many"
update-desktop-database "$many/usr/share/applications" 2>/dev/null
# The same applications with no subfolder: the folder's link count then shows that no folder
# below it can make its cache stale, and the query reads none of its entries.
generated "$many_flat" --flat
update-desktop-database "$many_flat/usr/share/applications" 2>/dev/null
generated "$many_uncached"

results=$(mktemp -d "${TMPDIR:-/tmp}/orvane-bench.XXXXXX")
trap 'rm -rf "$results"' EXIT

# The three programs run from copies made here, all alike: how fast a program starts depends
# on how its file sits in the page cache, and here (Linux 6.18, ext4) one that the linker has
# just written starts up to about 0.1 ms slower than a copy of it. The build above relinks
# orvane and the floor only when they change, so without the copies the ratios would depend
# on which was linked last. The reference's GIO libraries are loaded as the build left them.
orvane_built=$orvane
reference_built=$reference
floor_built=$floor
orvane=$results/orvane
reference=$results/reference
floor=$results/floor
cp "$orvane_built" "$orvane"
cp "$reference_built" "$reference"
cp "$floor_built" "$floor"

# The queries: a label, the registry, the file.
samples=$realistic/samples
# shellcheck disable=SC2016 # a Python program
apps=$(python3 -c 'import sys; print(f"{int(sys.argv[1]):,}")' "$count")
labels=("PDF by name" "PDF by content" "directory" "$apps apps, cache" "$apps apps, no cache"
    "$apps apps in one folder, cache" "shell script by content")
registries=("$realistic" "$realistic" "$realistic" "$many" "$many_uncached" "$many_flat"
    "$realistic")
files=("$samples/document.pdf" "$samples/pdf-no-extension" "$samples/folder"
    "$samples/document.pdf" "$samples/document.pdf" "$samples/document.pdf"
    "$samples/script-no-extension")
# GIO finds the applications of a type only through mimeinfo.cache, so without it the
# reference lists no more than the association lists name; orvane reads such a folder's
# desktop files, and its answer is compared with the reference's on the cached copy instead
# (the query of this index), paths mapped.
compare_with=("" "" "" "" 3 "" "")

# Each measurement runs in the registry's hermetic environment (set by `use`).
environment=()
use() {
    mapfile -t environment <"$1/env"
    environment+=(LANG=en_US.UTF-8)
}
run() {
    env -i "${environment[@]}" "$@"
}
# Peak resident memory in KiB: the least of five runs, as the noise only adds.
peak_memory() {
    local best="" kib
    for _ in 1 2 3 4 5; do
        run /usr/bin/time -f %M -o "$results/rss" "$@" >/dev/null 2>&1 || true
        kib=$(tail -n 1 "$results/rss")
        [[ -z $best || $kib -lt $best ]] && best=$kib
    done
    echo "$best"
}
# Instructions executed in user space, as callgrind counts them: the same on every run.
instructions() {
    run "$(command -v valgrind)" --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
# System calls, of every thread and child, from strace's summary.
system_calls() {
    run "$(command -v strace)" -f -c -o "$results/strace" "$@" >/dev/null 2>&1 || true
    awk '$NF == "total" { print $4 }' "$results/strace"
}

# A directory as the listings write it: JSON escapes each slash, and one ends it.
json_path() {
    local escaped=${1//\//\\/}
    echo "$escaped\\/"
}

outliers=0
for index in "${!labels[@]}"; do
    use "${registries[index]}"
    file=${files[index]}
    commands=("$orvane $file" "$reference $file" "$floor")
    printf '%s\t%s\n' "$index" "${labels[index]}" >>"$results/queries.tsv"
    # The three in one hyperfine run, so that the machine's load weighs on them alike.
    run "$(command -v hyperfine)" -N --style none --warmup 10 --min-runs "$runs" \
        --export-json "$results/times-$index.json" "${commands[@]}" \
        >/dev/null 2>"$results/hyperfine-$index.err"
    outliers=$((outliers + $(grep -c 'outliers' "$results/hyperfine-$index.err" || true)))
    run "$orvane" "$file" >"$results/listing-$index-orvane" 2>/dev/null || true
    run "$reference" "$file" >"$results/listing-$index-reference" 2>/dev/null || true
    if [[ -n ${compare_with[index]} ]]; then
        other=${compare_with[index]}
        # shellcheck disable=SC2016 # a Python program
        python3 -c 'import sys; sys.stdout.write(sys.stdin.read().replace(*sys.argv[1:]))' \
            "$(json_path "${registries[other]}")" "$(json_path "${registries[index]}")" \
            <"$results/listing-$other-reference" >"$results/listing-$index-expected"
        printf '%s\tthe reference on %s\n' "$index" "${labels[other]}" >>"$results/expected.tsv"
    fi
    roles=(orvane reference floor)
    for role_index in 0 1 2; do
        # shellcheck disable=SC2086 # each command is a program and at most one argument
        printf '%s\t%s\t%s\t%s\t%s\n' "$index" "${roles[role_index]}" \
            "$(peak_memory ${commands[role_index]})" "$(instructions ${commands[role_index]})" \
            "$(system_calls ${commands[role_index]})" >>"$results/figures.tsv"
    done
    # The same query under KDE Plasma 5's rules, whose cost is held to GIO's (not timed).
    environment+=(ORVANE_RULES=kde5)
    printf '%s\t%s\t%s\t%s\t%s\n' "$index" "orvane-kde5" "$(peak_memory "$orvane" "$file")" \
        "$(instructions "$orvane" "$file")" "$(system_calls "$orvane" "$file")" \
        >>"$results/figures.tsv"
done

# What produced the figures.
linkage() {
    local needed
    needed=$(readelf -dW "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | paste -sd ' ')
    if [[ -n $needed ]]; then
        echo "links $needed"
    else
        echo "linked statically"
    fi
}
glib_version() {
    local library
    library=$(ldd "$1" 2>/dev/null | awk '/libgio-2.0/ { print $3 }')
    if [[ -z $library ]]; then
        echo "GIO linked statically"
        return
    fi
    library=$(readlink -f "$library")
    # libgio-2.0.so.0.MMmm.p is GLib 2.MM.p.
    if [[ $library =~ \.so\.0\.([0-9]+)\.([0-9]+)$ ]]; then
        echo "GLib 2.$((10#${BASH_REMATCH[1]} / 100)).${BASH_REMATCH[2]} ($library)"
    else
        echo "$library"
    fi
}
echo "machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1);" \
    "load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "orvane: $orvane_built, $(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build_dir/CMakeCache.txt"), $(linkage "$orvane")"
echo "reference: $reference_built, $(glib_version "$reference")"
echo "floor: $floor_built (cc -O2 -static of an empty main), $(linkage "$floor")"
echo "realistic registry: $(grep -E '^desktop files' "$work/realistic.log")"
echo "realistic registry: $(grep -E '^[0-9]+ of [0-9]+ listings agree' "$work/realistic.log" || echo 'no agreement figure (see realistic.log)')"
echo "generated registry: $apps desktop files in one folder; mimeinfo.cache" \
    "$(wc -c <"$many/usr/share/applications/mimeinfo.cache") bytes, and the same without it"
echo
python3 "$here/bench_table.py" "$results"
echo
echo "median of at least $runs runs each, the three programs of a query in one hyperfine -N run;" \
    "instructions: callgrind, user space; system calls: strace -c -f, total; peak RSS: /usr/bin/time %M, least of five;" \
    "orvane-kde5: the same query with ORVANE_RULES=kde5, not timed"
((outliers)) && echo "hyperfine saw statistical outliers in $outliers of $((3 * ${#labels[@]})) commands (a busy machine)"

# The interleaved run. The limit program and the replay are made from the system calls of the
# realistic PDF query, and linked as the floor is; every program runs from a copy made here.
use "$realistic"
printf '%s\n' "${environment[@]}" >"$results/realistic.env"
use "$many_flat"
printf '%s\n' "${environment[@]}" >"$results/many.env"
mapfile -t environment <"$results/realistic.env"
run "$(command -v strace)" -f -s 0 -o "$results/query.strace" "$orvane" "${files[0]}" >/dev/null
python3 "$here/system_work.py" --limit "$results/query.strace" "$results/limit.c"
python3 "$here/system_work.py" --replay "$results/query.strace" "$results/replay.c"
cc -O2 -static "$results/limit.c" -o "$results/limit"
cc -O2 -static "$results/replay.c" -o "$results/replay"
cc -O2 "$here/interleave.c" -o "$results/interleave"
last_cpu=$(($(nproc) - 1))
interleaved=(-- "orvane, PDF by name" "$results/realistic.env" "$orvane" "${files[0]}"
    -- "orvane, $apps apps in one folder" "$results/many.env" "$orvane" "${files[5]}"
    -- "limit program" - "$results/limit"
    -- "replay of its system calls" - "$results/replay"
    -- "floor" - "$floor"
    -- "reference, PDF by name" "$results/realistic.env" "$reference" "${files[0]}")
echo
echo "interleaved, $rounds rounds, pinned to CPU $last_cpu (ratio: over orvane's PDF query):"
"$results/interleave" --rounds "$rounds" --cpu "$last_cpu" "${interleaved[@]}"
echo
echo "interleaved, $rounds rounds, unpinned:"
"$results/interleave" --rounds "$rounds" "${interleaved[@]}"
echo "limit program: $(grep -c 'open(' "$results/limit.c") files opened, read or mapped once;" \
    "replay: $(grep -cE '^    (fds\[[0-9]+\] = )?(open|fstat|stat|lstat|access|read|syscall|close|write|munmap)\(|^    mapped = mmap' "$results/replay.c")" \
    "system calls of the query, less the C library's start-up"
exit 0
