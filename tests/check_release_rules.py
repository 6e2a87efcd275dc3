#!/usr/bin/env python3
"""The release check's rules, on made-up results, where a real release
cannot show them at will:

- README.md's table of release files against the files of a release: it
  passes the release that the table of targets makes, with README's Debian
  revision; a release of another revision fails, naming the rows.
- A run in a release's tree that the mirror made impossible is a skip only
  beside a run in another release's tree. A .deb that ran in no tree
  fails, and so does the control without libstdc++6.

Usage: check_release_rules.py SOURCE_DIR VERSION
"""

import importlib.machinery
import importlib.util
import sys
import tempfile
import types
import unittest
from pathlib import Path

import targets


def load(path):
    """The release check as a module: its file has no .py to import by."""
    loader = importlib.machinery.SourceFileLoader("check_release", str(path))
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(module)
    return module


class ReadmeTable(unittest.TestCase):
    def problems(self, revision, readme_revision="1"):
        """The table check on a release of `revision`, whose README names
        its files with `readme_revision`."""
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            (root / "dist").mkdir()
            (root / "source").mkdir()
            readme = (SOURCE / "README.md").read_text(encoding="utf-8")
            (root / "source" / "README.md").write_text(
                readme.replace("geomean_VERSION-1", f"geomean_VERSION-{readme_revision}")
                .replace("`-1` is the Debian", f"`-{readme_revision}` is the Debian"),
                encoding="utf-8")
            release = types.SimpleNamespace(
                dist=root / "dist", source=root / "source", version=VERSION,
                debian=f"geomean_{VERSION}-{revision}", table=targets.Targets(SOURCE),
                source_tarball=root / f"geomean-{VERSION}.tar.gz")
            for name in CHECK.Release.expected(release):
                (release.dist / name).touch()
            return CHECK.check_readme_table(release)

    def test_the_release_of_readmes_revision_passes(self):
        self.assertEqual(self.problems("1"), [])
        self.assertEqual(self.problems("2", readme_revision="2"), [])

    def test_another_revision_fails_naming_the_rows(self):
        found = "\n".join(self.problems("2"))
        for said in ("row `geomean_VERSION-1_amd64.deb`", "row `geomean_VERSION-1.dsc`",
                     "row `geomean_VERSION-1_ARCH.buildinfo`", "the Debian revision is 1"):
            with self.subTest(said):
                self.assertIn(said, found)
        self.assertIn(f"no row for geomean_{VERSION}-2_riscv64.deb", found)


SKIP = "mirror lacks a file"


class Trees(unittest.TestCase):
    def setUp(self):
        CHECK.SKIPPED.clear()

    def test_a_deb_that_ran_in_no_tree_fails(self):
        runs = {"bookworm": CHECK.Skipped(SKIP), "trixie": CHECK.Skipped(SKIP)}
        with self.assertRaisesRegex(CHECK.NotRun, "ran in no release's tree"):
            CHECK.ran("geomean.deb", runs)

    def test_a_skip_beside_a_run_stays_a_skip(self):
        cases = [
            ({"bookworm": [], "trixie": CHECK.Skipped(SKIP)}, {"bookworm": []}, [SKIP]),
            ({"bookworm": ["wrong answer"], "trixie": []},
             {"bookworm": ["wrong answer"], "trixie": []}, []),
        ]
        for runs, done, skipped in cases:
            with self.subTest(runs=runs):
                CHECK.SKIPPED.clear()
                self.assertEqual(CHECK.ran("geomean.deb", runs), done)
                self.assertEqual(CHECK.SKIPPED, skipped)

    def test_the_control_must_run_and_fail_for_libstdcxx(self):
        missing = ["error while loading shared libraries: libstdc++.so.6: cannot open"]
        cases = [
            ({"bookworm": missing}, []),
            ({"bookworm": CHECK.Skipped(SKIP), "trixie": missing}, []),
            ({"bookworm": []}, ["did not fail for want of libstdc++.so.6 in bookworm"]),
        ]
        for runs, wanted in cases:
            with self.subTest(runs=runs):
                found = CHECK.control_problems("control", runs)
                self.assertEqual(len(found), len(wanted), found)
                for problem, part in zip(found, wanted):
                    self.assertIn(part, problem)
        with self.assertRaises(CHECK.NotRun):
            CHECK.control_problems("control", {"bookworm": CHECK.Skipped(SKIP),
                                               "trixie": CHECK.Skipped(SKIP)})


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__[__doc__.index("Usage:"):].strip())
    SOURCE, VERSION = Path(sys.argv[1]), sys.argv[2]
    CHECK = load(SOURCE / ".ci" / "check-release")
    unittest.main(argv=sys.argv[:1])
