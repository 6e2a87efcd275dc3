#!/usr/bin/env python3
"""The table of targets reads a preset through its bases as CMake does. A
target whose keys come from hidden bases is packed, packaged and named
like the same target written out in full. A preset's own keys win over its
bases', and an earlier base's over a later one's. The new target that
CONTRIBUTING.md shows, added to CMakePresets.json, ships its tarball. Each
Linux program that ships names qemu's machine and its oldest processor,
and the Windows one the oldest Windows, which the release check runs and
reads them on.

Usage: check_targets.py
"""

import json
import re
import sys
import tempfile
import unittest
from pathlib import Path

import targets

RELEASES = [{"suite": "trixie", "version": "13", "architectures": ["amd64", "arm64"]}]
VENDOR = {"packages": ["g++-aarch64-linux-gnu", "qemu-user"], "elf": "AArch64", "debian": "arm64"}
FULL = {"CMAKE_BUILD_TYPE": "Release", "GEOMEAN_PACKAGE": "tarball",
        "GEOMEAN_TRIPLET": "aarch64-linux-gnu", "GEOMEAN_QEMU": "aarch64",
        "GEOMEAN_MACHINE": "aarch64"}
PRESETS = [
    {"name": "written-out", "cacheVariables": FULL, "vendor": {"geomean": VENDOR}},
    {"name": "base", "hidden": True,
     "cacheVariables": {"CMAKE_BUILD_TYPE": "Release", "GEOMEAN_MACHINE": "wrong",
                        "GEOMEAN_PACKAGE": "tarball"}},
    {"name": "other", "hidden": True, "cacheVariables": {"GEOMEAN_PACKAGE": "zip"}},
    {"name": "cross", "hidden": True, "inherits": ["base", "other"],
     "vendor": {"geomean": {"elf": "wrong", "debian": "arm64"}}},
    {"name": "through-bases", "inherits": "cross",
     "cacheVariables": {"GEOMEAN_TRIPLET": "aarch64-linux-gnu", "GEOMEAN_QEMU": "aarch64",
                        "GEOMEAN_MACHINE": "aarch64"},
     "vendor": {"geomean": {"packages": VENDOR["packages"], "elf": "AArch64"}}},
]


ROOT = Path(__file__).resolve().parent.parent


def table_of(presets):
    """The Targets of a CMakePresets.json that holds `presets`."""
    folder = tempfile.TemporaryDirectory()
    (Path(folder.name) / "CMakePresets.json").write_text(json.dumps(presets))
    try:
        return targets.Targets(folder.name)
    finally:
        folder.cleanup()


class Inherits(unittest.TestCase):
    def setUp(self):
        self.table = table_of({"version": 6, "vendor": {"geomean": {"releases": RELEASES}},
                               "configurePresets": PRESETS})

    def test_through_bases_as_written_out(self):
        presets = self.table.presets
        self.assertEqual(sorted(presets), ["through-bases", "written-out"])
        self.assertEqual(presets["through-bases"], presets["written-out"])
        self.assertEqual(self.table.packed("tarball"), ["written-out", "through-bases"])
        self.assertEqual(self.table.packed("zip"), [])
        self.assertEqual(self.table.debs(), {"written-out": "arm64", "through-bases": "arm64"})
        self.assertEqual(self.table.tarball("through-bases", "1.0.0"),
                         self.table.tarball("written-out", "1.0.0"))

    def test_contributing_example(self):
        guide = (ROOT / "CONTRIBUTING.md").read_text(encoding="utf-8")
        example = json.loads(re.search(r"^```\n( +\{\n.*?\n +\}),\n```$", guide,
                                       re.MULTILINE | re.DOTALL)[1])
        presets = json.loads((ROOT / "CMakePresets.json").read_text(encoding="utf-8"))
        presets["configurePresets"].append(example)
        table = table_of(presets)
        self.assertIn(example["name"], table.packed("tarball"))
        self.assertEqual(table.tarball(example["name"], "1.0.0"),
                         f"geomean-1.0.0-Linux-{example['cacheVariables']['GEOMEAN_MACHINE']}")
        self.assertEqual(table.presets[example["name"]][0]["CMAKE_BUILD_TYPE"], "Release")


class Machines(unittest.TestCase):
    def test_each_program_names_its_oldest_machine(self):
        table = targets.Targets(ROOT)
        for name in set(table.packed("tarball")) | set(table.debs()):
            cache = table.presets[name][0]
            self.assertTrue(cache.get("GEOMEAN_QEMU") and cache.get("GEOMEAN_QEMU_CPU"), name)
        for name in table.packed("zip"):
            self.assertRegex(table.presets[name][0].get("GEOMEAN_WINDOWS", ""), r"^\d+\.\d+$")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
