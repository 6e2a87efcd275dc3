#!/usr/bin/env python3
"""The test `documents` passes in every build that Debian makes under a
revision of its own, with README.md and the other documents as upstream
wrote them: a binNMU, a stable update, a non-maintainer upload and the
next revision, each after the revision that debian/changelog holds. Each
case puts Debian's entry at the top of a copy of debian/changelog and
checks the copy. An entry for another upstream version still fails it.

Usage: check_debian_builds.py SOURCE_DIR VERSION
"""

import re
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

import check_documents

# The files that the test `documents` reads.
DOCUMENTS = ["CHANGELOG", "README.md", "LICENSE", "CMakePresets.json", "debian/changelog",
             "debian/copyright", "debian/tests/control", "CONTRIBUTING.md"]


def latest(changelog):
    """The Debian revision and the date of debian/changelog's latest entry."""
    heading = re.match(r"geomean \(([^)]+)\) ", changelog)
    date = re.search(r"^ -- .+>  (.+)$", changelog, re.MULTILINE)
    return heading[1].rsplit("-", 1)[1], date[1]


def next_revision(revision):
    """The Debian revision that `dch -v VERSION-N` gives after `revision`."""
    return str(int(re.match(r"\d+", revision)[0]) + 1)


def entries(revision):
    """Debian's entry of each kind after `revision`, as its tools write it:
    {kind: (what follows the upstream version, distribution, item)}."""
    return {
        "binNMU (sbuild --make-binNMU)": (
            f"-{revision}+b1", "trixie; urgency=low, binary-only=yes",
            "Binary-only non-maintainer upload for amd64."),
        "stable update (dch -v VERSION-REVISION+deb13u1)": (
            f"-{revision}+deb13u1", "trixie; urgency=medium", "Fix a bug in Debian 13."),
        "non-maintainer upload (dch --nmu)": (f"-{revision}.1", "unstable; urgency=medium",
                                              "Non-maintainer upload."),
        "next revision (dch -v VERSION-N)": (f"-{next_revision(revision)}",
                                             "unstable; urgency=medium", "Mend the packaging."),
    }


def entry(version, distribution, item, date):
    return (f"geomean ({version}) {distribution}\n\n  * {item}\n\n -- A Debian Developer "
            f"<developer@debian.example>  {date}\n\n")


class DebianBuilds(unittest.TestCase):
    def problems(self, top):
        """What the test `documents` says of the source with `top` at the
        head of debian/changelog."""
        with tempfile.TemporaryDirectory() as folder:
            copy = Path(folder)
            for name in DOCUMENTS:
                (copy / name).parent.mkdir(exist_ok=True)
                shutil.copy(SOURCE / name, copy / name)
            changelog = copy / "debian" / "changelog"
            changelog.write_text(top + changelog.read_text(encoding="utf-8"), encoding="utf-8")
            return check_documents.problems(copy, VERSION)

    def setUp(self):
        self.revision, self.date = latest((SOURCE / "debian" / "changelog").read_text(
            encoding="utf-8"))

    def test_debian_revisions_pass(self):
        for kind, (revision, distribution, item) in entries(self.revision).items():
            with self.subTest(kind):
                self.assertEqual(self.problems(entry(VERSION + revision, distribution, item,
                                                     self.date)), [])

    def test_another_upstream_version_fails(self):
        if shutil.which("dpkg-parsechangelog") is None:
            self.skipTest("no dpkg-parsechangelog here (package dpkg-dev) to read the version")
        found = self.problems(entry(f"{VERSION}.1-1", "unstable; urgency=medium",
                                    "New upstream.", self.date))
        self.assertTrue(any(f"{VERSION}.1-1" in problem for problem in found), found)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__[__doc__.index("Usage:"):].strip())
    SOURCE, VERSION = Path(sys.argv[1]), sys.argv[2]
    unittest.main(argv=sys.argv[:1])
