#!/usr/bin/env python3
"""Facts about a set of desktop files, for building and describing a test registry.

  desktop_facts.py programs FILE...   the programs that Exec and TryExec need found, one a
                                      line: a name to look up on PATH, or an absolute path
  desktop_facts.py mimetypes FILE...  the distinct MIME types that the files' MimeType keys
                                      claim, one a line
"""

import shlex
import sys

ESCAPES = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}


def unescape(value):
    out = []
    chars = iter(value)
    for char in chars:
        if char == "\\":
            following = next(chars, "")
            out.append(ESCAPES.get(following, "\\" + following))
        else:
            out.append(char)
    return "".join(out)


def desktop_entry(path):
    """The keys of the [Desktop Entry] group, values unescaped; the first of a repeat wins."""
    keys = {}
    in_group = False
    with open(path, encoding="utf-8", errors="replace") as handle:
        for line in handle:
            line = line.rstrip("\n")
            if line.startswith("["):
                in_group = line.strip() == "[Desktop Entry]"
                continue
            if not in_group or "=" not in line or line.lstrip().startswith("#"):
                continue
            key, value = line.split("=", 1)
            keys.setdefault(key.strip(), unescape(value.strip()))
    return keys


def programs(paths):
    names = set()
    for path in paths:
        keys = desktop_entry(path)
        candidates = [keys.get("TryExec", "")]
        try:
            argv = shlex.split(keys.get("Exec", ""))
        except ValueError:
            argv = []
        if argv:
            candidates.append(argv[0])
        names.update(c for c in candidates if c)
    return sorted(names)


def mimetypes(paths):
    types = set()
    for path in paths:
        types.update(t for t in desktop_entry(path).get("MimeType", "").split(";") if t)
    return sorted(types)


def main():
    if len(sys.argv) < 2 or sys.argv[1] not in ("programs", "mimetypes"):
        sys.exit(__doc__)
    facts = programs if sys.argv[1] == "programs" else mimetypes
    for line in facts(sys.argv[2:]):
        print(line)


if __name__ == "__main__":
    main()
