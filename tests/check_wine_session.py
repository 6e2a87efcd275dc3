#!/usr/bin/env python3
"""A wine session, as the suites and the release check start one, leaves
nothing in the caller's TMPDIR. With TMPDIR an empty folder, it starts a
server in a new prefix, boots it, runs the program once and ends the
server. The folder must stay empty.

Usage: check_wine_session.py FOLDER WINE PROGRAM.exe
FOLDER is made afresh; it holds the prefix and the TMPDIR.
"""

import os
import shutil
import subprocess
import sys

import wine


def main():
    folder, program = sys.argv[1], sys.argv[2:]
    shutil.rmtree(folder, ignore_errors=True)
    tmp, prefix = os.path.join(folder, "tmp"), os.path.join(folder, "prefix")
    os.makedirs(tmp)
    os.environ["TMPDIR"] = tmp
    env = wine.start(prefix, program[0])
    try:
        done = subprocess.run(program, input=b"2 -3 5", capture_output=True, env=env,
                              timeout=120, check=False)
    finally:
        wine.stop(prefix, program[0])
    if done.stdout != b"a=b=c=Media geometrica=-3.10723":
        sys.exit(f"the session's program answered {done.stdout!r}, stderr {done.stderr!r}")
    left = os.listdir(tmp)
    if left:
        sys.exit(f"the wine session left {sorted(left)} in its TMPDIR {tmp}")
    print("the wine session left nothing in its TMPDIR")


if __name__ == "__main__":
    main()
