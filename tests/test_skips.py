#!/usr/bin/env python3
"""A suite that can run none of its cases reports itself skipped, with its
reason, never passed: the huge-input suite, run with /proc hidden in a mount
namespace of its own, cannot measure memory.
"""

import os
import subprocess
import sys

import harness

SUITE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "test_huge.py")


class SkippedSuite(harness.ProgramTest):
    def test_suite_that_skips_every_case(self):
        hide = ["unshare", "-m", "sh", "-c", 'mount -t tmpfs none /proc && exec "$0" "$@"']
        try:
            probe = subprocess.run(hide + ["true"], capture_output=True, timeout=harness.TIMEOUT)
        except FileNotFoundError:
            self.skipTest("no unshare here to hide /proc")
        if probe.returncode != 0:
            self.skipTest("no mount namespace here to hide /proc in (unshare -m, as root)")
        done = subprocess.run(hide + [sys.executable, SUITE, "--", *harness.COMMAND],
                              capture_output=True, timeout=harness.TIMEOUT, check=False)
        report = (done.stdout + done.stderr).decode(errors="replace")
        self.assertEqual(done.returncode, harness.SKIPPED, report)
        self.assertIn("needs Linux /proc", report)


if __name__ == "__main__":
    harness.main()
