#!/usr/bin/env python3
"""How often orvane's file type equals GIO's, on a corpus of this machine.

The corpus: one sample file per magic rule of the shared-mime-info database (the rule's bytes
at its offset), each under no extension, under its type's first glob and under a misleading
name; and real files from /usr/share, /usr/lib and /etc, a few of each extension. The
differential test FileTypeDifferential.AgreementOnAListedCorpus types every file with orvane's
library and with the GIO reference program, and prints the agreement and the differences.

    bench/type_agreement.py [--build-dir DIR] [--keep]
"""

import argparse
import glob
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

PACKAGE = "/usr/share/mime/packages/freedesktop.org.xml"
NAMESPACE = "{http://www.freedesktop.org/standards/shared-mime-info}"
REAL_ROOTS = ["/usr/share", "/usr/lib", "/etc", "/usr/bin"]
# Real files kept per extension, so that no one format floods the corpus.
PER_EXTENSION = 3
# Real files without an extension kept from each root.
WITHOUT_EXTENSION = 150
# Real files kept in all.
REAL_FILES = 2500
# Files that are no format: devices, files of /proc and /sys, folders. Those missing here are
# left out.
SPECIAL = ["/dev/null", "/dev/zero", "/proc/self/status", "/proc/cpuinfo", "/proc/kcore",
           "/sys/kernel/slab/TCPv6/ctor", "/sys/kernel/mm/transparent_hugepage/enabled", "/etc",
           "/tmp"]
# Names that lie about a sample: the first that is none of its type's globs is used.
MISLEADING = ["sample.pdf", "sample.png", "sample.txt", "sample.ts", "sample.zip"]


def number(text):
    text = text.strip()
    if text.lower().startswith("0x"):
        return int(text, 16)
    if len(text) > 1 and text.startswith("0"):
        return int(text, 8)
    return int(text, 10)


def string_bytes(text):
    """A magic string value with its C-style escapes resolved."""
    out = bytearray()
    raw = text.encode("utf-8")
    i = 0
    while i < len(raw):
        c = raw[i]
        if c != ord("\\") or i + 1 == len(raw):
            out.append(c)
            i += 1
            continue
        e = chr(raw[i + 1])
        if e == "x":
            digits = raw[i + 2:i + 4].decode()
            digits = digits if all(d in "0123456789abcdefABCDEF" for d in digits) else digits[:1]
            out.append(int(digits, 16))
            i += 2 + len(digits)
        elif e in "01234567":
            j = i + 1
            while j < len(raw) and j < i + 4 and chr(raw[j]) in "01234567":
                j += 1
            out.append(int(raw[i + 1:j].decode(), 8) & 0xFF)
            i = j
        else:
            out.append({"n": 10, "r": 13, "t": 9, "b": 8, "f": 12, "v": 11}.get(e, ord(e)))
            i += 2
    return bytes(out)


def match_bytes(match):
    kind = match.get("type")
    value = match.get("value", "")
    if kind == "string":
        return string_bytes(value)
    widths = {"byte": 1, "big16": 2, "big32": 4, "little16": 2, "little32": 4, "host16": 2,
              "host32": 4}
    if kind not in widths:
        return None
    order = "big" if kind.startswith("big") else "little"
    width = widths[kind]
    return (number(value) & ((1 << (8 * width)) - 1)).to_bytes(width, order)


def sample_for(chain, fill):
    """The bytes of a file on which every match of the chain holds, where they fit together,
    with `fill` in the gaps."""
    data = bytearray()
    for match in chain:
        value = match_bytes(match)
        if value is None:
            return None
        start = number(match.get("offset", "0").split(":")[0])
        if len(data) < start + len(value):
            data.extend(fill * (start + len(value) - len(data)))
        data[start:start + len(value)] = value
    return bytes(data)


def chains(match):
    """The match followed down its first child at each level."""
    chain = [match]
    while True:
        children = chain[-1].findall(NAMESPACE + "match")
        if not children:
            return chain
        chain.append(children[0])


def name_from_glob(pattern):
    if any(c in pattern for c in "[]?"):
        return None
    return pattern.replace("*", "sample") if "*" in pattern else pattern


def write_magic_samples(root):
    paths = []
    tree = ElementTree.parse(PACKAGE)
    index = 0
    for mime_type in tree.getroot().findall(NAMESPACE + "mime-type"):
        globs = [g.get("pattern") for g in mime_type.findall(NAMESPACE + "glob")]
        names = ["sample"]
        telling = next((n for n in map(name_from_glob, globs) if n), None)
        if telling:
            names.append(telling)
        names.append(next(n for n in MISLEADING if ("*" + n[len("sample"):]) not in globs))
        for magic in mime_type.findall(NAMESPACE + "magic"):
            for match in magic.findall(NAMESPACE + "match"):
                variants = {sample_for(chains(match), fill) for fill in (b"\0", b" ")}
                for data in filter(None, variants):
                    index += 1
                    folder = os.path.join(root, "magic", "%04d" % index)
                    os.makedirs(folder)
                    for name in names:
                        path = os.path.join(folder, name)
                        with open(path, "wb") as out:
                            out.write(data)
                        paths.append(path)
    return paths


def real_files():
    kept = {}
    without_extension = []
    for top in REAL_ROOTS:
        kept_here = 0
        for folder, dirs, files in os.walk(top):
            dirs.sort()
            for name in sorted(files):
                if "\n" in name:
                    continue
                path = os.path.join(folder, name)
                try:
                    mode = os.lstat(path).st_mode
                except OSError:
                    continue
                if not (stat.S_ISREG(mode) or stat.S_ISLNK(mode)):
                    continue
                stem, dot, extension = name.rpartition(".")
                if not dot or not stem:
                    if kept_here < WITHOUT_EXTENSION:
                        without_extension.append(path)
                        kept_here += 1
                    continue
                bucket = kept.setdefault(extension.lower(), [])
                if len(bucket) < PER_EXTENSION:
                    bucket.append(path)
    paths = without_extension + [p for bucket in kept.values() for p in bucket]
    return paths[:REAL_FILES] + [p for p in SPECIAL if os.path.lexists(p)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--build-dir", default=os.path.join(source, "build"))
    parser.add_argument("--keep", action="store_true", help="keep the generated corpus")
    arguments = parser.parse_args()

    subprocess.run(["cmake", "--build", arguments.build_dir, "--target", "differential_tests",
                    "gio_reference", "-j8"], check=True, stdout=subprocess.DEVNULL)
    found = glob.glob(os.path.join(arguments.build_dir, "**", "differential_tests"),
                      recursive=True)
    if not found:
        sys.exit("no differential_tests in " + arguments.build_dir)

    root = tempfile.mkdtemp(prefix="orvane-type-corpus-")
    try:
        generated = write_magic_samples(root)
        real = real_files()
        listing = os.path.join(root, "corpus.list")
        with open(listing, "w", errors="surrogateescape") as out:
            out.write("\n".join(generated + real) + "\n")
        print("corpus: %d generated from magic rules, %d real files" % (len(generated), len(real)))
        sys.stdout.flush()
        environment = dict(os.environ, ORVANE_TYPE_CORPUS=listing)
        result = subprocess.run([found[0], "--gtest_filter=FileTypeDifferential.AgreementOnAListedCorpus"],
                                env=environment)
        return result.returncode
    finally:
        if arguments.keep:
            print("corpus kept in " + root)
        else:
            shutil.rmtree(root)


if __name__ == "__main__":
    sys.exit(main())
