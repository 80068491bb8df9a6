#!/usr/bin/env python3
"""Prints the benchmark's table from hyperfine's JSON export and the memory/instruction list.

Usage: bench_table.py TIMES_JSON STATIC_TSV TREE_PREFIX BUILD_PREFIX
STATIC_TSV has one line a command: the command, peak resident KiB, instructions.
"""

import json
import sys


def shorten(command, prefixes):
    for prefix in prefixes:
        command = command.replace(prefix, "")
    return command


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    times_path, static_path, tree, build = sys.argv[1:]
    with open(times_path) as handle:
        times = {r["command"]: r for r in json.load(handle)["results"]}
    rows = []
    with open(static_path) as handle:
        for line in handle:
            command, kib, instructions = line.rstrip("\n").split("\t")
            rows.append((command, kib, instructions))

    header = ("command", "mean ms", "± ms", "min ms", "runs", "peak RSS KiB", "instructions")
    table = [header]
    for command, kib, instructions in rows:
        result = times[command]
        table.append((
            shorten(command, [tree + "samples/", build, "tests/"]),
            f"{result['mean'] * 1000:.2f}",
            f"{result['stddev'] * 1000:.2f}",
            f"{result['min'] * 1000:.2f}",
            str(len(result["times"])),
            kib,
            f"{int(instructions):,}" if instructions else "?",
        ))
    widths = [max(len(row[i]) for row in table) for i in range(len(header))]
    for index, row in enumerate(table):
        cells = [row[0].ljust(widths[0])] + [c.rjust(w) for c, w in zip(row[1:], widths[1:])]
        print("  ".join(cells))
        if index == 0:
            print("  ".join("-" * w for w in widths))


if __name__ == "__main__":
    main()
