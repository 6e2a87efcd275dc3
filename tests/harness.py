"""Runs the program under test as a black box.

Each suite is started as `test_x.py [UNITTEST OPTIONS] -- COMMAND...`, where
COMMAND is how to run the program (an emulator and its arguments may come
first) and the options before `--` are unittest's own, such as `-k NAME`.

A suite whose every case was skipped exits with SKIPPED, so that CTest reports
it as skipped rather than passed.
"""

import functools
import os
import pty
import re
import selectors
import shutil
import subprocess
import sys
import time
import unittest
from pathlib import Path

import wine

USAGE = f"usage: {os.path.basename(sys.argv[0])} [UNITTEST OPTIONS] -- COMMAND..."
SKIPPED = 77


def _split(argv):
    """(unittest's options, the command under test) from the command line."""
    if "--" not in argv:
        return argv, []
    at = argv.index("--")
    return argv[:at], argv[at + 1:]


OPTIONS, COMMAND = _split(sys.argv[1:])

# Generous: under an emulator a start can take seconds.
TIMEOUT = 60

PROMPTS = b"a=b=c="


def under_wine():
    """Whether the program runs as a Windows program through wine."""
    return bool(COMMAND) and os.path.basename(COMMAND[0]).startswith("wine")


if under_wine():
    # Wine's own messages stay off standard error, also in a suite run alone.
    os.environ.update(wine.environment())


ROOT = Path(__file__).resolve().parent.parent


def readme_blocks(path=ROOT / "README.md", section=None):
    """The fenced code blocks of a README in Markdown, each as its lines; with
    `section`, only those after that heading."""
    text = Path(path).read_text(encoding="utf-8")
    if section is not None:
        text = text.split(f"\n{section}\n", 1)[1]
    return [block.splitlines() for block in re.findall(r"^```\n(.*?)^```$", text, re.M | re.S)]


def windows_readme():
    """The Windows program's README.txt, which the build writes beside
    geomean.exe."""
    return os.path.join(os.path.dirname(COMMAND[-1]), "README.txt")


def installed_readme():
    """The README that is installed with a Linux program: beside it as
    README.installed.md in a build folder, else where an install puts it,
    share/doc/geomean/README.md beside the program's bin/; None if neither
    is there."""
    if not COMMAND:
        return None
    here = os.path.dirname(os.path.abspath(COMMAND[-1]))
    for path in (os.path.join(here, "README.installed.md"),
                 os.path.join(here, os.pardir, "share", "doc", "geomean", "README.md")):
        if os.path.isfile(path):
            return os.path.normpath(path)
    return None


@functools.lru_cache(maxsize=None)
def no_pty():
    """Why this system gives no pseudo-terminal, as in a chroot without
    /dev/pts, or None where it does; asked only by the suites that need one."""
    try:
        master, slave = pty.openpty()
    except OSError as error:
        return f"no pseudo-terminal here ({error})"
    os.close(master)
    os.close(slave)
    return None



def run(data):
    """Feeds bytes to the program and returns (stdout, stderr, exit status)."""
    done = subprocess.run(COMMAND, input=data, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=TIMEOUT, check=False)
    return done.stdout, done.stderr, done.returncode


# What read_until() saw last: what it waited for, the end of the output, or
# nothing more before the deadline.
DONE, ENDED, LATE = "done", "ended", "late"


def read_until(fd, done, timeout=TIMEOUT, got=b""):
    """Reads the program's output from `fd`, a pipe or a terminal's master
    side, after `got`, until `done(what was read)` holds, the output ends, or
    `timeout` seconds have passed. Returns (what was read, DONE, ENDED or
    LATE)."""
    deadline = time.monotonic() + timeout
    with selectors.DefaultSelector() as selector:
        selector.register(fd, selectors.EVENT_READ)
        while not done(got):
            if not selector.select(max(0.0, deadline - time.monotonic())):
                return got, LATE
            try:
                chunk = os.read(fd, 65536)
            except OSError:  # a terminal whose every other holder has closed it
                chunk = b""
            if not chunk:
                return got, ENDED
            got += chunk
    return got, DONE


def wait_until(condition, timeout=TIMEOUT):
    """Whether `condition()` came to hold within `timeout` seconds; checked
    every 10 ms."""
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.01)
    return True


def end(proc):
    """Kills a child that is still running, and reaps it."""
    if proc.poll() is None:
        proc.kill()
    proc.wait()


class ProgramTest(unittest.TestCase):
    maxDiff = None

    def assertAnswer(self, out, err, status, expected, where=""):
        """A run wrote exactly `expected`, nothing on stderr, and exited with 0."""
        for what, got, wanted in (("stdout", out, expected), ("stderr", err, b""),
                                  ("exit status", status, 0)):
            if got != wanted:
                self.fail(f"{what} {where}:\n  the program gave {got!r}\n  expected         {wanted!r}")

    def assertRun(self, data, expected):
        """The program answers `data` with exactly `expected`, silently, status 0."""
        self.assertAnswer(*run(data), expected, f"for input {data!r}")


def _status(result):
    """The suite's exit status: 0 if a case passed and none failed, SKIPPED if
    every case was skipped, 1 otherwise."""
    if not result.wasSuccessful():
        return 1
    # A skip inside a subtest leaves the rest of its case to run; only a case
    # skipped as a whole counts here. A skip in setUpClass runs no case of the
    # class and is reported on a stand-in that is no TestCase.
    whole = {test.id() for test, _ in result.skipped
             if isinstance(test, unittest.TestCase) and not hasattr(test, "test_case")}
    if result.testsRun - len(whole) > 0:
        return 0
    if result.skipped:
        print(f"every case was skipped: the suite reports itself skipped ({SKIPPED})")
        return SKIPPED
    print("no case ran: none matched the options given")
    return 1


def main():
    if not COMMAND:
        sys.exit(USAGE)
    if shutil.which(COMMAND[0]) is None:
        sys.exit(f"{COMMAND[0]}: no such program to test")
    if under_wine() and not os.path.isfile(COMMAND[-1]):
        sys.exit(f"{COMMAND[-1]}: no such program to test")
    program = unittest.main(argv=sys.argv[:1] + OPTIONS, verbosity=2, exit=False)
    sys.exit(_status(program.result))
