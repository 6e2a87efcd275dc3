#!/usr/bin/env python3
"""The next releases, each made as CONTRIBUTING.md says, pass every test
whose expectations follow the version or the Debian revision: those of
CTest's label `version`. A copy of the source moves as a maintainer would
move it. First come two more Debian revisions, with README.md's Debian
file names following. Then comes a new upstream version, whose README
names revision 1 again. After each step the copy is configured afresh and
CTest runs the label there.

The copy holds its own CMakeLists.txt, CHANGELOG, README.md and debian/,
which the steps change; the rest are links to the source.

Usage: check_new_versions.py SOURCE_DIR VERSION WORK_DIR [CMAKE OPTION...]
"""

import re
import shutil
import subprocess
import sys
import unittest
from pathlib import Path

from check_debian_builds import entry, latest, next_revision
from check_release_rules import with_revision

CHANGED = ("CMakeLists.txt", "CHANGELOG", "README.md", "debian")


def copy_of(source, copy):
    copy.mkdir()
    for path in source.iterdir():
        if path.name in CHANGED:
            (shutil.copytree if path.is_dir() else shutil.copy)(path, copy / path.name)
        else:
            (copy / path.name).symlink_to(path.resolve())


class NewVersions(unittest.TestCase):
    def test_each_next_release_passes_its_own_tests(self):
        if WORK.exists():
            shutil.rmtree(WORK)
        WORK.mkdir(parents=True)
        copy, build = WORK / "source", WORK / "build"
        copy_of(SOURCE, copy)
        changelog = copy / "debian" / "changelog"
        revision, date = latest(changelog.read_text(encoding="utf-8"))
        second, third = next_revision(revision), next_revision(next_revision(revision))
        upstream = re.sub(r"\d+$", lambda last: str(int(last[0]) + 1), VERSION)
        for version, debian in ((VERSION, second), (VERSION, third), (upstream, "1")):
            with self.subTest(f"{version}-{debian}"):
                if version != VERSION:
                    self.new_upstream(copy, version)
                changelog.write_text(
                    entry(f"{version}-{debian}", "unstable; urgency=medium",
                          "The next release.", date) + changelog.read_text(encoding="utf-8"),
                    encoding="utf-8")
                readme = copy / "README.md"
                readme.write_text(with_revision(readme.read_text(encoding="utf-8"), debian), encoding="utf-8")
                subprocess.run(["cmake", "-S", str(copy), "-B", str(build), *OPTIONS],
                               capture_output=True, check=True)
                done = subprocess.run(["ctest", "--test-dir", str(build), "-L", "^version$",
                                       "--no-tests=error", "--output-on-failure"],
                                      capture_output=True, text=True, check=False)
                self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def new_upstream(self, copy, version):
        """project()'s version and CHANGELOG's entry, as step 1 of a release
        says; the date is that of the entry before."""
        cmake = copy / "CMakeLists.txt"
        text = cmake.read_text(encoding="utf-8")
        moved = text.replace(f"project(geomean VERSION {VERSION} ", f"project(geomean VERSION "
                             f"{version} ")
        self.assertNotEqual(moved, text, f"CMakeLists.txt's project() names no {VERSION}")
        cmake.write_text(moved, encoding="utf-8")
        changelog = copy / "CHANGELOG"
        text = changelog.read_text(encoding="utf-8")
        date = re.match(r"geomean \S+ \((.+?)\)", text)[1]
        changelog.write_text(f"geomean {version} ({date})\n\n  * The next release.\n\n" + text,
                             encoding="utf-8")


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__[__doc__.index("Usage:"):].strip())
    SOURCE, VERSION, WORK = Path(sys.argv[1]), sys.argv[2], Path(sys.argv[3])
    OPTIONS = sys.argv[4:]
    unittest.main(argv=sys.argv[:1])
