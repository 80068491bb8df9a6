#!/usr/bin/env python3
"""The layer check against includes planted in a scratch copy of the repository's table, and
the build against the same plants.

    .ci/check_includes_test.py [--build DIR]

DIR is a configured build folder (its compile_commands.json): with it, a planted source is
compiled with the include directories its folder is given, and must not find a header its
layer may not use.
"""

import argparse
import importlib.util
import json
import pathlib
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent

spec = importlib.util.spec_from_file_location("check_includes", HERE / "check_includes.py")
check_includes = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_includes)

BUILD = None


class ScratchTree:
    """The repository's ARCHITECTURE.md and a few empty headers it names, in a temporary
    folder, with sources planted into it."""

    HEADERS = [
        "platform/bundle.h",
        "platform/apple/text_conversion.h",
        "platform/xdg/registry_limits.h",
        "platform/xdg/files/read_file.h",
        "entry/application_entry.h",
    ]

    def __init__(self):
        self.folder = tempfile.TemporaryDirectory(prefix="orvane-layers-")
        self.root = pathlib.Path(self.folder.name)
        shutil.copy(ROOT / "ARCHITECTURE.md", self.root / "ARCHITECTURE.md")
        for header in self.HEADERS:
            self.write(header, "#pragma once\n")

    def write(self, name, text):
        path = self.root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
        return name

    def findings(self, *names):
        return check_includes.check(self.root, list(names))

    def all_findings(self):
        table = check_includes.allowed_table(self.root)
        return check_includes.check(
            self.root, check_includes.layered_sources(self.root, check_includes.layered_tops(table)))

    def close(self):
        self.folder.cleanup()


class PlantsAreRefused(unittest.TestCase):
    def setUp(self):
        self.tree = ScratchTree()

    def tearDown(self):
        self.tree.close()

    def assertRefused(self, name, says):
        findings = self.tree.findings(name)
        self.assertEqual(len(findings), 1, findings)
        self.assertIn(says, findings[0])

    def test_an_angled_include_of_another_layer(self):
        name = self.tree.write("entry/plant.cpp", "#include <platform/xdg/registry_limits.h>\n")
        self.assertRefused(name, "entry/ may not include platform/xdg/registry_limits.h")

    def test_a_path_that_climbs_out_of_an_allowed_folder(self):
        name = self.tree.write(
            "platform/xdg/files/plant.cpp",
            '#include "platform/xdg/files/../../apple/text_conversion.h"\n')
        self.assertRefused(name, "platform/xdg/files/ may not include "
                                 "platform/apple/text_conversion.h")

    def test_a_climb_from_the_includers_own_folder(self):
        name = self.tree.write("entry/plant.cpp", '#include "../platform/xdg/registry_limits.h"\n')
        self.assertRefused(name, "entry/ may not include platform/xdg/registry_limits.h")

    def test_a_file_in_a_folder_the_table_does_not_name(self):
        name = self.tree.write("entry/detail/plant.h", '#include "platform/bundle.h"\n')
        self.assertRefused(name, "entry/detail/ is not a folder of ARCHITECTURE.md's table")
        self.assertEqual(len(self.tree.all_findings()), 1, "found without being named")

    def test_an_include_that_the_check_cannot_follow(self):
        for line, says in [
            ("#include PLATFORM_HEADER", "through a macro"),
            ('#include "../../etc/passwd"', "outside the repository"),
            ("#include </usr/include/stdio.h>", "absolute path"),
        ]:
            with self.subTest(line=line):
                name = self.tree.write("entry/plant.cpp", line + "\n")
                self.assertRefused(name, says)

    def test_a_header_that_does_not_exist_yet_is_still_held_to_the_table(self):
        name = self.tree.write("output/plant.cpp", "#include <platform/xdg/new_header.h>\n")
        self.assertRefused(name, "output/ may not include platform/xdg/new_header.h")


class AllowedIncludesPass(unittest.TestCase):
    def test_the_allowed_forms(self):
        tree = ScratchTree()
        try:
            name = tree.write(
                "entry/fine.cpp",
                '#include "entry/application_entry.h"\n'
                '#include "application_entry.h"\n'
                "#include <platform/bundle.h>\n"
                '#  include "platform/./bundle.h" // spaced, with a comment\n'
                "#include <vector>\n"
                "#include <sys/stat.h>\n"
                '// #include "platform/xdg/registry_limits.h" in a comment is no include\n')
            desktop = tree.write("platform/xdg/desktop/fine.cpp",
                                 '#include "../registry_limits.h"\n')
            self.assertEqual(tree.findings(name, desktop), [])
            self.assertEqual(tree.findings("tests/anything.cpp"), [], "not a layered file")
        finally:
            tree.close()

    def test_the_repository_itself(self):
        table = check_includes.allowed_table(ROOT)
        sources = check_includes.layered_sources(ROOT, check_includes.layered_tops(table))
        self.assertGreater(len(sources), 50)
        self.assertEqual(check_includes.check(ROOT, sources), [])


def compile_command(source):
    """The build's compile command of `source` (a path from the root), as a list, and the
    folder it runs in; nothing where the build does not compile it."""
    entries = json.loads((BUILD / "compile_commands.json").read_text(encoding="utf-8"))
    for entry in entries:
        words = shlex.split(entry["command"])
        output = words[words.index("-o") + 1] if "-o" in words else ""
        # The library's own compile, not a test build's of the same file.
        if pathlib.Path(entry["file"]).resolve() == (ROOT / source).resolve() and \
                not output.startswith("tests/"):
            return entry["directory"], words
    return None, None


def syntax_check(command, directory, planted):
    """The command, for syntax only, on `planted` instead of its own source."""
    words = []
    skip = False
    for word in command:
        if skip:
            skip = False
            continue
        if word in ("-o", "-c", "-MT", "-MF"):
            skip = True
            continue
        if word in ("-MD", "-MMD"):
            continue
        words.append(word)
    words += ["-fsyntax-only", str(planted)]
    return subprocess.run(words, cwd=directory, capture_output=True, text=True)


class TheBuildRefusesThePlants(unittest.TestCase):
    def setUp(self):
        if BUILD is None:
            self.skipTest("no build folder given")

    def test_each_folder_finds_only_what_its_row_allows(self):
        rows = [
            ("entry/application_entry.cpp", "<platform/xdg/registry_limits.h>", False),
            ("entry/application_entry.cpp", '"platform/xdg/registry_limits.h"', False),
            ("entry/application_entry.cpp", "<output/emit.h>", False),
            ("entry/application_entry.cpp", "<platform/bundle.h>", True),
            ("output/emit.cpp", "<entry/application_entry.h>", False),
            ("platform/json.cpp", "<platform/xdg/environment.h>", False),
            ("platform/json.cpp", "<platform/utf8.h>", True),
            ("platform/xdg/desktop/launchability.cpp", "<platform/xdg/mime/file_type.h>", False),
            ("platform/xdg/desktop/launchability.cpp", "<platform/xdg/registry_limits.h>", True),
            ("platform/xdg/files/read_file.cpp", "<platform/bundle.h>", False),
            ("tool/main.cpp", "<platform/xdg/process_registry.h>", False),
            ("tool/main.cpp", "<entry/application_entry.h>", True),
        ]
        with tempfile.TemporaryDirectory(prefix="orvane-layers-") as scratch:
            for source, header, found in rows:
                with self.subTest(source=source, header=header):
                    directory, command = compile_command(source)
                    if command is None:
                        self.skipTest(f"{source} is not built here (another backend)")
                    planted = pathlib.Path(scratch) / "plant.cpp"
                    planted.write_text(f"#include {header}\n", encoding="utf-8")
                    result = syntax_check(command, directory, planted)
                    self.assertEqual(result.returncode == 0, found, result.stderr)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", type=pathlib.Path)
    known, rest = parser.parse_known_args()
    BUILD = known.build.resolve() if known.build else None
    unittest.main(argv=[sys.argv[0]] + rest)
