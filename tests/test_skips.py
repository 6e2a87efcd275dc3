#!/usr/bin/env python3
"""A suite that can run none of its cases reports itself skipped, with its
reason, never passed. Each runs where a mount namespace of its own hides
what it needs: the huge-input suite without /proc to measure memory in,
and the terminal suite without pseudo-terminals, as in a chroot without
/dev/pts.
"""

import os
import subprocess
import sys
import unittest

import harness

HERE = os.path.dirname(os.path.abspath(__file__))

# What is hidden, how, the suite that needs it, and the reason it must give.
HIDDEN = [
    ("/proc", "mount -t tmpfs none /proc", "test_huge.py", "needs Linux /proc"),
    ("pseudo-terminals", "mount -t tmpfs none /dev/pts && mount --bind /dev/null /dev/ptmx",
     "test_terminal.py", "no pseudo-terminal here"),
]


class SkippedSuite(harness.ProgramTest):
    @classmethod
    def setUpClass(cls):
        try:
            probe = subprocess.run(["unshare", "-m", "true"], capture_output=True,
                                   timeout=harness.TIMEOUT, check=False)
        except FileNotFoundError:
            raise unittest.SkipTest("no unshare here to hide what a suite needs") from None
        if probe.returncode != 0:
            raise unittest.SkipTest("no mount namespace here to hide what a suite needs in "
                                    "(unshare -m, as root)")

    def test_suite_that_skips_every_case(self):
        for hidden, mounts, suite, reason in HIDDEN:
            with self.subTest(hidden=hidden):
                hide = ["unshare", "-m", "sh", "-c", mounts + ' && exec "$0" "$@"']
                done = subprocess.run(hide + [sys.executable, os.path.join(HERE, suite), "--",
                                              *harness.COMMAND],
                                      capture_output=True, timeout=harness.TIMEOUT, check=False)
                report = (done.stdout + done.stderr).decode(errors="replace")
                self.assertEqual(done.returncode, harness.SKIPPED, report)
                self.assertIn(reason, report)


if __name__ == "__main__":
    harness.main()
