#!/usr/bin/env python3
"""Holds every source of the layered folders to the includes that ARCHITECTURE.md allows.

    .ci/check_includes.py [--root DIR] [FILE...]

Reads the table between "<!-- includes: begin -->" and "<!-- includes: end -->": for each
folder, the project headers its own files may include (`X/*` a header directly in X, `X/`
anything below X, a path that one file). The layered folders are those the table names and
every folder below them. Checks each .c, .cpp, .h and .mm file in them (or the files given,
of which those outside them are passed over):

- a file in a folder below them that the table does not name is refused, since no rule
  says what it may include;
- both forms of include are read, `"..."` and `<...>`, with `..` and `.` taken out of the
  path as the compiler's file lookup would: a quoted header is the file beside the includer
  where there is one, else the path from the repository's root, as the build's include
  directories give it; a header whose path starts with one of the repository's own top
  folders is the project's, any other a system header;
- an include whose header is named by a macro, or whose path leaves the repository, is
  refused, as what it includes cannot be told here.

Prints each include that its folder may not make, and exits 1 where there is one. DIR is the
repository to check (by default the one holding this script).
"""

import argparse
import pathlib
import posixpath
import re
import sys

SOURCE_SUFFIXES = {".c", ".cpp", ".h", ".mm"}
DIRECTIVE = re.compile(r"^\s*#\s*(?:include|include_next|import)\b\s*(.*)$")
QUOTED = re.compile(r'"([^"]+)"')
ANGLED = re.compile(r"<([^>]+)>")


def allowed_table(root):
    text = (root / "ARCHITECTURE.md").read_text(encoding="utf-8")
    if "<!-- includes: begin -->" not in text or "<!-- includes: end -->" not in text:
        sys.exit("check_includes: no table of includes in ARCHITECTURE.md")
    body = text.split("<!-- includes: begin -->", 1)[1].split("<!-- includes: end -->", 1)[0]
    table = {}
    for line in body.splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) != 2 or not cells[0].endswith("/"):
            continue
        table[cells[0]] = [pattern.strip() for pattern in cells[1].split(",") if pattern.strip()]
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


def layered_tops(table):
    """The top folders the table's rows lie in: platform/, entry/, ..."""
    return sorted({folder.split("/", 1)[0] + "/" for folder in table})


def folder_of(name):
    return name.rsplit("/", 1)[0] + "/" if "/" in name else ""


def is_layered(name, tops):
    return any(name.startswith(top) for top in tops)


def layered_sources(root, tops):
    """Every source below the layered folders, tracked or not: a new file counts at once."""
    found = []
    for top in tops:
        for path in sorted((root / top).rglob("*")):
            if path.is_file() and path.suffix in SOURCE_SUFFIXES:
                found.append(path.relative_to(root).as_posix())
    return found


def project_tops(root):
    return {path.name for path in root.iterdir() if path.is_dir() and not path.name.startswith(".")}


def normal(path):
    """The path with "." and ".." taken out; None where it leaves the repository."""
    if path.startswith("/"):
        return None
    joined = posixpath.normpath(path)
    if joined == ".." or joined.startswith("../"):
        return None
    return joined


def resolve(root, includer, directive):
    """The header an include names: (path, None) for a project header, (None, None) for a
    system header, (None, reason) where the include is refused."""
    quoted = QUOTED.match(directive)
    angled = ANGLED.match(directive)
    if not quoted and not angled:
        return None, "names its header through a macro or not at all"
    written = (quoted or angled).group(1)
    if written.startswith("/"):
        return None, "names a header by an absolute path"
    candidates = []
    if quoted:
        candidates.append(posixpath.join(posixpath.dirname(includer), written))
    candidates.append(written)
    tops = project_tops(root)
    for candidate in candidates:
        path = normal(candidate)
        if path is None:
            if candidate is candidates[-1]:
                return None, "reaches outside the repository"
            continue
        if (root / path).is_file():
            return path, None
    # No such file: where its path names one of the repository's folders, it is still the
    # project's, and held to the table.
    path = normal(written)
    if path is None:
        return None, "reaches outside the repository"
    if path.split("/", 1)[0] in tops:
        return path, None
    return None, None


def check(root, files):
    """The findings, one line each."""
    table = allowed_table(root)
    tops = layered_tops(table)
    findings = []
    for name in files:
        name = pathlib.PurePosixPath(name).as_posix()
        if not is_layered(name, tops):
            continue
        folder = folder_of(name)
        if folder not in table:
            findings.append(f"{name}: {folder} is not a folder of ARCHITECTURE.md's table of "
                            "includes; add its row, or move the file")
            continue
        lines = (root / name).read_text(encoding="utf-8").splitlines()
        for number, line in enumerate(lines, 1):
            match = DIRECTIVE.match(line)
            if not match:
                continue
            header, refused = resolve(root, name, match.group(1).strip())
            if refused:
                findings.append(f"{name}:{number}: {folder}: the include {refused}")
            elif header and not any(allows(pattern, header) for pattern in table[folder]):
                findings.append(f"{name}:{number}: {folder} may not include {header}")
    return findings


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parent.parent)
    parser.add_argument("files", nargs="*")
    arguments = parser.parse_args(argv)
    root = arguments.root.resolve()
    files = arguments.files or layered_sources(root, layered_tops(allowed_table(root)))
    findings = check(root, files)
    for finding in findings:
        print(finding)
    if findings:
        print(f"check_includes: {len(findings)} includes cross the layers of ARCHITECTURE.md",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
