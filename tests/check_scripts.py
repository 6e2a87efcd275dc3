#!/usr/bin/env python3
"""Each script of ./release and .ci/ answers for itself before it does
anything: `--help` prints its usage on standard output, with status 0; a
wrong command line prints it on standard error, after the script's own
name, with status 2. Each runs in a copy of the files that the scripts
read, with a PATH of bash, sh and python3 alone: a script that ran any other
command first fails for want of it. The copy must be left as it was.

Usage: check_scripts.py SOURCE_DIR WORK_DIR
"""

import os
import shutil
import subprocess
import sys
import unittest
from pathlib import Path

# Each script, and a command line that it must refuse. .ci/jobs is no
# script: ./release and .ci/run source it.
WRONG = {
    "release": ["--no-such-option"],
    ".ci/check-release": ["--no-such-option"],
    ".ci/quick": ["--no-such-option"],
    ".ci/reproduce": ["--no-such-option"],
    ".ci/run": ["--no-such-option"],
    ".ci/sbuild": ["chroot.tar", "geomean.dsc", "--no-such-option"],
    ".ci/second-build": [],
    ".ci/tools-record": [],
    ".ci/workflow": ["release", "--no-such-option"],
}
COPIED = ["release", ".ci", ".shellcheckrc", "CMakeLists.txt", "CMakePresets.json", "tests"]


def tree(root):
    """{path: (mode, data)} of every file and folder below `root`."""
    return {path.relative_to(root): (path.lstat().st_mode,
                                     None if path.is_dir() else path.read_bytes())
            for path in sorted(root.rglob("*"))}


class Scripts(unittest.TestCase):
    def setUp(self):
        shutil.rmtree(WORK, ignore_errors=True)
        (WORK / "bin").mkdir(parents=True)
        (WORK / "source").mkdir()
        for path in COPIED:
            copy = shutil.copytree if (SOURCE / path).is_dir() else shutil.copy2
            copy(SOURCE / path, WORK / "source" / path)
        for tool in ("bash", "sh", "python3"):
            (WORK / "bin" / tool).symlink_to(shutil.which(tool))
        self.before = tree(WORK / "source")

    def run_script(self, script, *arguments):
        return subprocess.run([str(WORK / "source" / script), *arguments], capture_output=True,
                              text=True, env={"PATH": str(WORK / "bin")}, cwd=WORK, check=False)

    def test_every_script_is_named(self):
        found = {str(path.relative_to(SOURCE)) for path in [SOURCE / "release",
                                                           *(SOURCE / ".ci").iterdir()]
                 if path.is_file() and os.access(path, os.X_OK)}
        self.assertEqual(found, set(WRONG))

    def test_help_and_a_wrong_command_line(self):
        for script, wrong in WRONG.items():
            shown = "./release" if script == "release" else script
            with self.subTest(script):
                done = self.run_script(script, "--help")
                self.assertEqual((done.returncode, done.stderr), (0, ""), done)
                self.assertTrue(done.stdout.lower().startswith(f"usage: {shown} "), done.stdout)
                done = self.run_script(script, *wrong)
                self.assertEqual((done.returncode, done.stdout), (2, ""), done)
                self.assertTrue(done.stderr.lower().startswith(f"{shown}: usage: {shown} "),
                                done.stderr)
                after = tree(WORK / "source")
                changed = [str(path) for path in sorted(set(after) | set(self.before))
                           if after.get(path) != self.before.get(path)]
                self.assertEqual(changed, [], f"{script} changed the copy")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__[__doc__.index("Usage:"):].strip())
    SOURCE, WORK = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    missing = [tool for tool in ("bash", "sh", "python3") if not shutil.which(tool)]
    if missing:
        print(f"skipped: no {', '.join(missing)} here to run the scripts with")
        sys.exit(77)
    unittest.main(argv=sys.argv[:1])
