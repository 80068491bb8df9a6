#!/usr/bin/env python3
"""The types a registry's desktop files list, as a file of that type would be typed.

  canonical_types.py MIME_DIR KNOWN_OUT UNKNOWN_OUT < TYPES

Reads types one a line and the MIME database's `types` and `aliases` in MIME_DIR. Writes to
KNOWN_OUT each type a file can have, once: a canonical type as it is, an alias as its
canonical type, a name that differs from a canonical one only in case as that one. Writes to
UNKNOWN_OUT the others (scheme handlers, names the database does not hold), which no file has.
"""

import sys


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    mime_dir, known_out, unknown_out = sys.argv[1:]
    with open(mime_dir + "/types", encoding="utf-8") as handle:
        canonical = [line.strip() for line in handle if line.strip()]
    by_lower = {name.lower(): name for name in canonical}
    aliases = {}
    with open(mime_dir + "/aliases", encoding="utf-8") as handle:
        for line in handle:
            parts = line.split()
            if len(parts) == 2:
                aliases[parts[0]] = parts[1]
    known, unknown = [], []
    for line in sys.stdin:
        name = line.strip()
        if not name:
            continue
        resolved = aliases.get(name, name)
        resolved = resolved if resolved in by_lower.values() else by_lower.get(resolved.lower())
        if resolved is None:
            unknown.append(name)
        elif resolved not in known:
            known.append(resolved)
    with open(known_out, "w", encoding="utf-8") as handle:
        handle.writelines(name + "\n" for name in sorted(known))
    with open(unknown_out, "w", encoding="utf-8") as handle:
        handle.writelines(name + "\n" for name in sorted(set(unknown)))


if __name__ == "__main__":
    main()
