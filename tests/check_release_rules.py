#!/usr/bin/env python3
"""The release check's rules, on made-up results, where a real release
cannot show them at will:

- README.md's table of release files against the files of a release: it
  passes the release that the table of targets makes, with the Debian
  revision that README names, whichever that is; a release of another
  revision fails, naming the rows.
- A run in a release's tree that the mirror made impossible is a skip only
  beside a run in another release's tree, and the check returns it. A
  .deb that ran in no tree fails, and so does the control without
  libstdc++6.
- The content half imports nothing of the Debian half, so it runs where
  no chroot can.

Usage: check_release_rules.py SOURCE_DIR VERSION
"""

import ast
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import check_documents
import targets
from check_debian_builds import next_revision


def with_revision(readme, revision):
    """README.md with its Debian file names moved to `revision`, as
    CONTRIBUTING.md says for a new revision."""
    said = re.escape(check_documents.REVISION_SAID.search(readme)[1])
    return re.sub(rf"(?<=geomean_VERSION-){said}(?=[_.])|(?<=`-){said}(?=` is the Debian)",
                  revision, readme)


class ReadmeTable(unittest.TestCase):
    def setUp(self):
        self.readme = (SOURCE / "README.md").read_text(encoding="utf-8")
        self.revision = check_documents.REVISION_SAID.search(self.readme)[1]
        self.other = next_revision(self.revision)

    def problems(self, revision, readme_revision):
        """The table check on a release of `revision`, whose README names
        its files with `readme_revision`."""
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            (root / "dist").mkdir()
            (root / "source").mkdir()
            (root / "source" / "README.md").write_text(
                with_revision(self.readme, readme_revision), encoding="utf-8")
            # A release of the check's, without the source tarball it reads.
            release = object.__new__(COMMON.Release)
            vars(release).update(
                dist=root / "dist", source=root / "source", version=VERSION,
                debian=f"geomean_{VERSION}-{revision}", table=targets.Targets(SOURCE),
                source_tarball=root / f"geomean-{VERSION}.tar.gz")
            for name in release.expected():
                (release.dist / name).touch()
            return CONTENT.check_readme_table(release)

    def test_the_release_of_readmes_revision_passes(self):
        for revision in (self.revision, self.other):
            with self.subTest(revision):
                self.assertEqual(self.problems(revision, revision), [])

    def test_another_revision_fails_naming_the_rows(self):
        found = "\n".join(self.problems(self.other, self.revision))
        for said in (f"row `geomean_VERSION-{self.revision}_amd64.deb`",
                     f"row `geomean_VERSION-{self.revision}.dsc`",
                     f"row `geomean_VERSION-{self.revision}_ARCH.buildinfo`",
                     f"the Debian revision is {self.revision}",
                     f"no row for geomean_{VERSION}-{self.other}_riscv64.deb"):
            with self.subTest(said):
                self.assertIn(said, found)


SKIP = "mirror lacks a file"


class Trees(unittest.TestCase):
    def test_a_deb_that_ran_in_no_tree_fails(self):
        runs = {"bookworm": COMMON.Skipped(SKIP), "trixie": COMMON.Skipped(SKIP)}
        with self.assertRaisesRegex(COMMON.NotRun, "ran in no release's tree"):
            DEBIAN.ran("geomean.deb", runs)

    def test_a_skip_beside_a_run_stays_a_skip(self):
        cases = [
            ({"bookworm": [], "trixie": COMMON.Skipped(SKIP)}, {"bookworm": []}, [SKIP]),
            ({"bookworm": ["wrong answer"], "trixie": []},
             {"bookworm": ["wrong answer"], "trixie": []}, []),
        ]
        for runs, done, skipped in cases:
            with self.subTest(runs=runs):
                self.assertEqual(DEBIAN.ran("geomean.deb", runs), (done, skipped))

    def test_the_control_must_run_and_fail_for_libstdcxx(self):
        missing = ["error while loading shared libraries: libstdc++.so.6: cannot open"]
        cases = [
            ({"bookworm": missing}, []),
            ({"bookworm": COMMON.Skipped(SKIP), "trixie": missing}, [SKIP]),
            ({"bookworm": []}, ["did not fail for want of libstdc++.so.6 in bookworm"]),
        ]
        for runs, wanted in cases:
            with self.subTest(runs=runs):
                found = DEBIAN.control_problems("control", runs)
                self.assertEqual(len(found), len(wanted), found)
                for problem, part in zip(found, wanted):
                    self.assertIn(part, problem)
                skips = [problem for problem in found if isinstance(problem, COMMON.Skipped)]
                self.assertEqual(skips, [SKIP] if SKIP in wanted else [])
        with self.assertRaises(COMMON.NotRun):
            DEBIAN.control_problems("control", {"bookworm": COMMON.Skipped(SKIP),
                                                "trixie": COMMON.Skipped(SKIP)})


class Halves(unittest.TestCase):
    def test_the_content_half_imports_nothing_of_the_debian_half(self):
        done = subprocess.run([sys.executable, "-B", "-c", "import sys; import checks.content; "
                               "print(sorted(name for name in sys.modules if 'checks' in name))"],
                              cwd=SOURCE / ".ci", capture_output=True, text=True, check=True)
        self.assertEqual(done.stdout.split("'")[1::2], ["checks", "checks.common", "checks.content"])
        # Nor in a function, where loading the module runs no import.
        for name in ("common.py", "content.py"):
            tree = ast.parse((SOURCE / ".ci" / "checks" / name).read_text(encoding="utf-8"))
            imported = [alias.name for node in ast.walk(tree) if isinstance(node, ast.Import)
                        for alias in node.names]
            imported += [f"{node.module}.{alias.name}" for node in ast.walk(tree)
                         if isinstance(node, ast.ImportFrom) for alias in node.names]
            with self.subTest(name):
                self.assertEqual([n for n in imported if n.startswith("checks.debian")], [])


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__[__doc__.index("Usage:"):].strip())
    SOURCE, VERSION = Path(sys.argv[1]), sys.argv[2]
    sys.dont_write_bytecode = True  # the source tree keeps no __pycache__
    sys.path.insert(0, str(SOURCE / ".ci"))
    from checks import common as COMMON, content as CONTENT, debian as DEBIAN
    unittest.main(argv=sys.argv[:1])
