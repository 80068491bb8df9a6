#!/usr/bin/env bash
# The benchmark: orvane's run time, peak memory and instruction count on the realistic
# registry, beside the process-start floor and the GIO reference program. Measurement only:
# nothing here passes or fails on a figure.
#
#   run.sh [--build DIR] [--tree DIR] [--cache DIR] [--runs N]
#
#   --build DIR   the Release build directory made here (default: build-bench in the checkout)
#   --tree DIR    where realistic_registry.sh keeps the registry (default: TMPDIR/orvane-bench-tree)
#   --cache DIR   where the downloaded .deb files are kept (default: TREE/debs)
#   --runs N      hyperfine's least number of runs of each command (default: 100)
#
# Needs cmake, a C++ compiler, GIO's development files, hyperfine, valgrind and GNU time
# (/usr/bin/time), and what realistic_registry.sh needs.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(dirname "$here")
build_dir=$repo/build-bench
tree=${TMPDIR:-/tmp}/orvane-bench-tree
cache_dir=""
runs=100
while (($#)); do
    case $1 in
    --build) build_dir=$2; shift 2 ;;
    --tree) tree=$2; shift 2 ;;
    --cache) cache_dir=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    -h | --help) awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"; exit 0 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done
for tool in cmake c++ hyperfine valgrind /usr/bin/time; do
    if ! command -v "$tool" >/dev/null; then
        echo "missing: $tool (apt-get install -y hyperfine valgrind time cmake g++)" >&2
        exit 2
    fi
done

# The Release build, with the tests' targets so that gio_reference is built too.
cmake --preset release -S "$repo" -B "$build_dir" -DORVANE_TESTS=ON >/dev/null
cmake --build "$build_dir" --target orvane gio_reference -j"$(nproc)" >/dev/null
orvane=$build_dir/orvane
reference=$build_dir/tests/gio_reference
floor=$build_dir/bench-floor
c++ -O2 -std=c++20 -Wl,--no-as-needed "$here/floor.cpp" -o "$floor"

registry_args=(--build "$build_dir" --keep "$tree")
[[ -n $cache_dir ]] && registry_args+=(--cache "$cache_dir")
registry_status=0
"$here/realistic_registry.sh" "${registry_args[@]}" >"$tree.log" 2>&1 || registry_status=$?
if ((registry_status > 1)); then
    cat "$tree.log" >&2
    exit 2
fi
grep -E '^(desktop files|[0-9]+ of [0-9]+ listings agree)' "$tree.log"

mapfile -t environment <"$tree/env"
environment+=(LANG=en_US.UTF-8)
run() {
    env -i "${environment[@]}" "$@"
}
# A plain text file, a PDF known by its name, a PDF known only by its content, a directory.
files=(notes.txt document.pdf pdf-no-extension folder)

results=$(mktemp -d "${TMPDIR:-/tmp}/orvane-bench.XXXXXX")
trap 'rm -rf "$results"' EXIT

commands=(/bin/true "$floor")
for file in "${files[@]}"; do
    commands+=("$orvane $tree/samples/$file" "$reference $tree/samples/$file")
done
run "$(command -v hyperfine)" -N --style none --warmup 10 --min-runs "$runs" \
    --export-json "$results/times.json" "${commands[@]}" >/dev/null 2>"$results/hyperfine.err"
outliers=$(grep -c 'outliers' "$results/hyperfine.err" || true)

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
# Instructions executed, user space, as callgrind counts them: the same on every run.
instructions() {
    run "$(command -v valgrind)" --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

{
    for command in "${commands[@]}"; do
        # shellcheck disable=SC2086 # each command is a program and its one argument
        printf '%s\t%s\t%s\n' "$command" "$(peak_memory $command)" "$(instructions $command)"
    done
} >"$results/static.tsv"

echo
echo "machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1);" \
    "orvane built $(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build_dir/CMakeCache.txt")"
python3 "$here/bench_table.py" "$results/times.json" "$results/static.tsv" "$tree/" "$build_dir/"
((outliers)) && echo "hyperfine saw statistical outliers in $outliers of ${#commands[@]} commands (a busy machine)"
exit 0
