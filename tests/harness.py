"""Runs the program under test as a black box.

Each test script is started as `test_x.py COMMAND...`, where COMMAND is how to
run the program (an emulator and its arguments may come first).
"""

import os
import subprocess
import sys
import unittest

COMMAND = sys.argv[1:]

# Generous: under an emulator a start can take seconds.
TIMEOUT = 60

PROMPTS = b"a=b=c="


def under_wine():
    """Whether the program runs as a Windows program through wine."""
    return bool(COMMAND) and os.path.basename(COMMAND[0]).startswith("wine")


def run(data):
    """Feeds bytes to the program and returns (stdout, stderr, exit status)."""
    done = subprocess.run(COMMAND, input=data, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=TIMEOUT, check=False)
    return done.stdout, done.stderr, done.returncode


class ProgramTest(unittest.TestCase):
    maxDiff = None

    def assertAnswer(self, out, err, status, expected, where=""):
        """A run wrote exactly `expected`, nothing on stderr, and exited with 0."""
        self.assertEqual(out, expected, f"stdout {where}")
        self.assertEqual(err, b"", f"stderr {where}")
        self.assertEqual(status, 0, f"exit status {where}")

    def assertRun(self, data, expected):
        """The program answers `data` with exactly `expected`, silently, status 0."""
        self.assertAnswer(*run(data), expected, f"for input {data!r}")


def main():
    if len(sys.argv) < 2:
        sys.exit(f"usage: {sys.argv[0]} COMMAND...")
    unittest.main(argv=sys.argv[:1], verbosity=2)
