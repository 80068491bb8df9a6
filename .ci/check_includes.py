#!/usr/bin/env python3
"""Holds every source of the layered folders to the includes that ARCHITECTURE.md allows.

    .ci/check_includes.py [FILE...]

Reads the table between "<!-- includes: begin -->" and "<!-- includes: end -->": for each
folder, the project headers its own files may include (`X/*` a header directly in X, `X/`
anything below X, a path that one file). Checks each .c, .cpp, .h and .mm file that git
tracks directly in one of those folders (or the files given); a file of another folder (the
tests, the benchmark) is not checked. Prints each include that its folder may not make, and
exits 1 where there is one.
"""

import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^\s*#\s*(?:include|import)\s+"([^"]+)"')


def allowed_table():
    text = (ROOT / "ARCHITECTURE.md").read_text(encoding="utf-8")
    body = text.split("<!-- includes: begin -->", 1)[1].split("<!-- includes: end -->", 1)[0]
    table = {}
    for line in body.splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) != 2 or not cells[0].endswith("/"):
            continue
        table[cells[0]] = [pattern.strip() for pattern in cells[1].split(",")]
    if not table:
        sys.exit("check_includes: no table of includes in ARCHITECTURE.md")
    return table


def allows(pattern, header):
    if pattern.endswith("/*"):
        folder = pattern[:-1]
        return header.startswith(folder) and "/" not in header[len(folder):]
    if pattern.endswith("/"):
        return header.startswith(pattern)
    return header == pattern


def main():
    table = allowed_table()
    files = sys.argv[1:] or subprocess.run(
        ["git", "ls-files", "*.c", "*.cpp", "*.h", "*.mm"], cwd=ROOT, check=True,
        capture_output=True, text=True).stdout.split()
    wrong = 0
    for name in files:
        folder = name.rsplit("/", 1)[0] + "/" if "/" in name else ""
        if folder not in table:
            continue
        for number, line in enumerate((ROOT / name).read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            header = match.group(1)
            # A header beside the file, named without its folder, is the folder's own.
            if "/" not in header:
                continue
            if not any(allows(pattern, header) for pattern in table[folder]):
                print(f"{name}:{number}: {folder} may not include {header}")
                wrong += 1
    if wrong:
        print(f"check_includes: {wrong} includes cross the layers of ARCHITECTURE.md", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
