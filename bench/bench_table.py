#!/usr/bin/env python3
"""Prints the benchmark's table from the files run.sh leaves in its results directory.

Usage: bench_table.py RESULTS_DIR

RESULTS_DIR holds queries.tsv (index, label), figures.tsv (index, program, peak resident KiB,
instructions, system calls; the program orvane-kde5 is orvane under ORVANE_RULES=kde5, not
timed, its instructions given as a share of orvane's under GIO's rules), times-INDEX.json (hyperfine's export of orvane, the reference and
the floor, in that order), listing-INDEX-orvane and listing-INDEX-reference (each program's
answer), and for the queries listed in expected.tsv (index, what it is) listing-INDEX-expected,
the answer orvane's is compared with in place of the reference's.
"""

import json
import os
import sys

PROGRAMS = ["orvane", "reference", "floor"]


def number(text):
    return f"{int(text):,}" if text.isdigit() else "?"


def listed(path):
    """How many applications a listing names, or None where it is no listing."""
    try:
        with open(path, encoding="utf-8") as handle:
            return len(json.load(handle))
    except (OSError, ValueError):
        return None


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    results = sys.argv[1]
    with open(os.path.join(results, "queries.tsv"), encoding="utf-8") as handle:
        queries = [line.rstrip("\n").split("\t") for line in handle if line.strip()]
    expected = {}
    expected_list = os.path.join(results, "expected.tsv")
    if os.path.exists(expected_list):
        with open(expected_list, encoding="utf-8") as handle:
            expected = dict(line.rstrip("\n").split("\t") for line in handle if line.strip())
    figures = {}
    with open(os.path.join(results, "figures.tsv"), encoding="utf-8") as handle:
        for line in handle:
            index, program, kib, instructions, calls = line.rstrip("\n").split("\t")
            figures[(index, program)] = (kib, instructions, calls)

    header = ("query", "program", "median ms", "/ floor", "/ reference", "instructions",
              "system calls", "peak KiB")
    table = [header]
    same = []
    for index, label in queries:
        with open(os.path.join(results, f"times-{index}.json"), encoding="utf-8") as handle:
            medians = [r["median"] for r in json.load(handle)["results"]]
        median = dict(zip(PROGRAMS, medians))
        ours = os.path.join(results, f"listing-{index}-orvane")
        theirs = os.path.join(results, f"listing-{index}-"
                              + ("expected" if index in expected else "reference"))
        with open(ours, "rb") as mine, open(theirs, "rb") as other:
            same.append((label, mine.read() == other.read(), expected.get(index)))
        count = listed(theirs)
        for program in PROGRAMS + ["orvane-kde5"]:
            kib, instructions, calls = figures.get((index, program), ("", "", ""))
            if program not in median:
                if instructions:
                    gio = figures.get((index, "orvane"), ("", "", ""))[1]
                    ratio = (f"{int(instructions) / int(gio):.2f} of gio's"
                             if instructions.isdigit() and gio.isdigit() else "")
                    table.append(("", program, "", "", ratio, number(instructions),
                                  number(calls), number(kib)))
                continue
            first = program == PROGRAMS[0]
            table.append((
                (f"{label} ({count} listed)" if count is not None else label) if first else "",
                program,
                f"{median[program] * 1000:.2f}",
                f"{median[program] / median['floor']:.2f}",
                f"{median[program] / median['reference']:.2f}" if first else "",
                number(instructions),
                number(calls),
                number(kib),
            ))
    widths = [max(len(row[i]) for row in table) for i in range(len(header))]
    for index, row in enumerate(table):
        cells = [row[0].ljust(widths[0]), row[1].ljust(widths[1])]
        cells += [cell.rjust(width) for cell, width in zip(row[2:], widths[2:])]
        print("  ".join(cells).rstrip())
        if index == 0:
            print("  ".join("-" * width for width in widths))
    agreed = sum(1 for _, equal, _ in same if equal)
    differing = ", ".join(label for label, equal, _ in same if not equal)
    instead = "; ".join(f"{label}: with {what}" for label, _, what in same if what)
    print(f"\norvane's listing equals the reference's on {agreed} of {len(same)} queries"
          f"{' (' + instead + ')' if instead else ''}"
          f"{'; differs on ' + differing if differing else ''}")


if __name__ == "__main__":
    main()
