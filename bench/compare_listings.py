#!/usr/bin/env python3
"""Says how two one-line JSON listings differ, one finding a line, for a reader to diagnose.

Usage: compare_listings.py ORVANE_LINE GIO_LINE
       compare_listings.py --summary LINE     how many entries, and the default's name
Prints nothing where the two are the same listing.
"""

import json
import sys


def parse(line):
    try:
        return json.loads(line)
    except ValueError:
        return None


def ids(listing):
    return [entry.get("path") for entry in listing]


def summary(line):
    listing = parse(line)
    if listing is None:
        return "not JSON"
    default = next((e.get("name") for e in listing if e.get("isDefault")), None)
    return f"{len(listing)} applications, default {default!r}"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    if sys.argv[1] == "--summary":
        print(summary(sys.argv[2]))
        return
    ours, theirs = parse(sys.argv[1]), parse(sys.argv[2])
    if ours is None or theirs is None:
        print("not JSON: " + ("orvane" if ours is None else "gio"))
        return
    ours_default = next((e["path"] for e in ours if e.get("isDefault")), None)
    theirs_default = next((e["path"] for e in theirs if e.get("isDefault")), None)
    if ours_default != theirs_default:
        print(f"default: orvane {ours_default} / gio {theirs_default}")
    ours_paths, theirs_paths = ids(ours), ids(theirs)
    only_ours = [p for p in ours_paths if p not in theirs_paths]
    only_theirs = [p for p in theirs_paths if p not in ours_paths]
    if only_ours:
        print("only in orvane: " + " ".join(only_ours))
    if only_theirs:
        print("only in gio: " + " ".join(only_theirs))
    common_ours = [p for p in ours_paths if p in theirs_paths]
    common_theirs = [p for p in theirs_paths if p in ours_paths]
    if common_ours != common_theirs:
        shorter = min(len(common_ours), len(common_theirs))
        first = next((i for i in range(shorter) if common_ours[i] != common_theirs[i]), shorter)
        print(f"order or repeats differ from shared entry {first}: orvane "
              f"{common_ours[first:first + 1]} / gio {common_theirs[first:first + 1]}")
    theirs_names = {e["path"]: e.get("name") for e in theirs}
    for entry in ours:
        path = entry["path"]
        if path in theirs_names and theirs_names[path] != entry.get("name"):
            print(f"name of {path}: orvane {entry.get('name')!r} / gio {theirs_names[path]!r}")


if __name__ == "__main__":
    main()
