#!/usr/bin/env python3
"""Compares orvane's listings under KDE Plasma 5's rules with KService 5's, type by type.

  kde_compare.py --env FILE --types FILE --orvane FILE --kservice FILE...

  --env FILE        the registry's hermetic environment, NAME=VALUE a line (realistic_registry.sh's)
  --types FILE      the types asked, one a line
  --orvane FILE     orvane_type_listing's output for them: one listing a line, in the same order
  --kservice FILE   kservice_reference's output for them, one file for each hash seed

KService leaves applications of equal rank in the order of a hash seeded anew with every
rebuild of its cache: the tie groups of a type are the smallest blocks of its listing that
hold the same applications under every seed but not in the same order. orvane must list what
KService lists, equal outside the tie groups and the same set inside each, and order each
group by desktop-file ID, byte by byte. Before comparing, what orvane leaves out on purpose is
taken out of KService's listings: an application whose program cannot be found, and one whose
ID a Hidden file of a higher-priority folder deletes. For a type spelled in mixed case KService
keeps one of two lists, its own offers or what its lower-cased name inherits, and orvane gives
both: it agrees when each seed's list is part of orvane's.

Prints each difference, the counts, and "N of M types agree"; exit status 0 when all agree.
"""

import argparse
import json
import os
import shlex
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_facts import desktop_entry  # noqa: E402

FALSE_WORDS = {"false", "no", "off", "0"}


def read_env(path):
    env = {}
    with open(path, encoding="utf-8") as handle:
        for line in handle:
            line = line.rstrip("\n")
            if "=" in line:
                key, value = line.split("=", 1)
                env[key] = value
    return env


def listings(path):
    with open(path, encoding="utf-8") as handle:
        return [[(entry["path"], entry["name"]) for entry in json.loads(line)] for line in handle]


class Registry:
    """What the deliberate differences need to know of the registry's desktop files."""

    def __init__(self, env):
        home = env.get("XDG_DATA_HOME", env.get("HOME", "") + "/.local/share")
        dirs = env.get("XDG_DATA_DIRS", "/usr/local/share:/usr/share").split(":")
        self.data_dirs = [d for d in [home] + dirs if d.startswith("/")]
        self.path = [d for d in env.get("PATH", "").split(":") if d]
        self.facts = {}

    def desktop_id(self, path):
        for data_dir in self.data_dirs:
            prefix = data_dir + "/applications/"
            if path.startswith(prefix):
                return path[len(prefix):].replace("/", "-")
        return path

    def found(self, program):
        if program.startswith("/"):
            return os.path.isfile(program) and os.access(program, os.X_OK)
        return any(os.path.isfile(os.path.join(d, program)) and
                   os.access(os.path.join(d, program), os.X_OK) for d in self.path)

    def cannot_start(self, path):
        keys = desktop_entry(path)
        try:
            argv = shlex.split(keys.get("Exec", ""))
        except ValueError:
            argv = []
        programs = [keys["TryExec"]] if keys.get("TryExec") else []
        if argv:
            programs.append(argv[0])
        return any(not self.found(program) for program in programs)

    def hidden_above(self, path):
        """Whether a Hidden file of the same ID in a higher-priority folder deletes it."""
        desktop_id = self.desktop_id(path)
        for data_dir in self.data_dirs:
            if path.startswith(data_dir + "/applications/"):
                return False
            candidate = os.path.join(data_dir, "applications", desktop_id)
            if os.path.isfile(candidate):
                hidden = desktop_entry(candidate).get("Hidden")
                if hidden is not None and hidden.strip().lower() not in FALSE_WORDS:
                    return True
        return False

    def left_out(self, path):
        """Why orvane leaves this application out on purpose, or None."""
        if path not in self.facts:
            reason = None
            if self.cannot_start(path):
                reason = "cannot start"
            elif self.hidden_above(path):
                reason = "hidden"
            self.facts[path] = reason
        return self.facts[path]


def cuts(seeds):
    """The positions after which every seed has listed the same applications."""
    out = []
    first = seeds[0]
    prefixes = [[] for _ in seeds]
    for i in range(len(first)):
        same = True
        for s, seed in enumerate(seeds):
            if i < len(seed):
                prefixes[s].append(seed[i])
            same = same and i < len(seed) and sorted(prefixes[s]) == sorted(prefixes[0])
        if same:
            out.append(i + 1)
    if not out or out[-1] != len(first):
        out.append(len(first))
    return out


def tie_blocks(seeds):
    blocks, begin = [], 0
    for cut in cuts(seeds):
        if cut - begin > 1:
            blocks.append((begin, cut))
        begin = cut
    return blocks


def describe(listing, blocks=()):
    words = []
    for i, (_, name) in enumerate(listing):
        opens = any(b == i for b, _ in blocks)
        closes = any(e == i + 1 for _, e in blocks)
        words.append(("{" if opens else "") + name + ("}" if closes else ""))
    return " | ".join(words) if words else "(none)"


def difference(ours, first, blocks):
    if len(ours) != len(first):
        return "lists %d applications where KService lists %d" % (len(ours), len(first))
    position = 0
    while position < len(first):
        block = next(((b, e) for b, e in blocks if b == position), (position, position + 1))
        if sorted(ours[block[0]:block[1]]) != sorted(first[block[0]:block[1]]):
            return "position %d differs" % block[0]
        position = block[1]
    return None


def unordered(ours, blocks, registry):
    for begin, end in blocks:
        ids = [registry.desktop_id(path) for path, _ in ours[begin:end]]
        if [i.encode() for i in ids] != sorted(i.encode() for i in ids):
            return "the tie at %d to %d is not in desktop-file ID order" % (begin, end - 1)
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--env", required=True)
    parser.add_argument("--types", required=True)
    parser.add_argument("--orvane", required=True)
    parser.add_argument("--kservice", required=True, nargs="+")
    args = parser.parse_args()

    registry = Registry(read_env(args.env))
    with open(args.types, encoding="utf-8") as handle:
        types = [line.rstrip("\n") for line in handle]
    ours_all = listings(args.orvane)
    seeded = [listings(path) for path in args.kservice]
    if len(ours_all) != len(types) or any(len(s) != len(types) for s in seeded):
        print("the listings do not hold one line for each of the %d types" % len(types))
        return 2

    agreed = 0
    counts = {"empty": 0, "ties": 0, "tie groups": 0, "mixed case": 0}
    explained = {"cannot start": set(), "hidden": set()}
    differences = []
    mixed = []
    for index, mime in enumerate(types):
        ours = ours_all[index]
        seeds = []
        for listing_ in (s[index] for s in seeded):
            kept = []
            for path, name in listing_:
                reason = registry.left_out(path)
                if reason:
                    explained[reason].add((mime, registry.desktop_id(path)))
                else:
                    kept.append((path, name))
            seeds.append(kept)
        if not seeds[0] and not ours:
            counts["empty"] += 1
        if mime != mime.lower():
            counts["mixed case"] += 1
            sets = [set(s) for s in seeds]
            if all(s <= set(ours) for s in sets):
                agreed += 1
                mixed.append((mime, sorted({describe(s) for s in seeds}), describe(ours)))
            else:
                differences.append((mime, "mixed-case type: orvane's set is not KService's",
                                    describe(seeds[0]), describe(ours)))
            continue
        blocks = tie_blocks(seeds)
        if any(set(s) != set(seeds[0]) for s in seeds):
            differences.append((mime, "KService's set changes between seeds", describe(seeds[0]),
                                describe(ours)))
            continue
        if blocks:
            counts["ties"] += 1
            counts["tie groups"] += len(blocks)
        problem = difference(ours, seeds[0], blocks) or unordered(ours, blocks, registry)
        if problem:
            differences.append((mime, problem, describe(seeds[0], blocks), describe(ours)))
        else:
            agreed += 1

    for mime, problem, theirs, ours in differences:
        print("differ   %s: %s" % (mime, problem))
        print("  KService: %s" % theirs)
        print("  orvane:   %s" % ours)
    for mime, theirs, ours in mixed:
        print("mixed case %s: KService, by seed: %s" % (mime, " / ".join(theirs)))
        print("  orvane:   %s" % ours)
    print("types: %d asked, %d listing nothing on both sides, %d spelled in mixed case"
          % (len(types), counts["empty"], counts["mixed case"]))
    print("ties: %d types hold %d tie groups over %d seeds"
          % (counts["ties"], counts["tie groups"], len(seeded)))
    for reason, pairs in explained.items():
        ids = sorted({i for _, i in pairs})
        print("left out by orvane on purpose (%s): %d type listings, applications: %s"
              % (reason, len(pairs), " ".join(ids) if ids else "none"))
    print("%d of %d types agree" % (agreed, len(types)))
    return 0 if agreed == len(types) else 1


if __name__ == "__main__":
    sys.exit(main())
