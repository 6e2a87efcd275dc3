#!/usr/bin/env python3
"""Wine sessions, as the suites and the release check start them, leave
nothing in the caller's TMPDIR or HOME. With both of them empty folders,
it runs two sessions in one prefix, as two runs of CTest do. Each starts a
server, boots the prefix, runs the program once and ends the server. The
first makes the prefix; the second finds it made, which is when wine
writes its menus into HOME. Both folders must stay empty.

Usage: check_wine_session.py FOLDER WINE PROGRAM.exe
FOLDER is made afresh; it holds the prefix, the TMPDIR and the HOME.
"""

import os
import shutil
import subprocess
import sys

import targets
import wine


def main():
    folder, program = sys.argv[1], sys.argv[2:]
    shutil.rmtree(folder, ignore_errors=True)
    prefix = os.path.join(folder, "prefix")
    callers = {name: os.path.join(folder, name.lower()) for name in ("TMPDIR", "HOME")}
    for name, path in callers.items():
        os.makedirs(path)
        os.environ[name] = path
    question, answer = (part.encode() for part in targets.SAMPLE)
    for session in ("first", "second"):
        env = wine.start(prefix, program[0])
        try:
            done = subprocess.run(program, input=question, capture_output=True, env=env,
                                  timeout=120, check=False)
        finally:
            wine.stop(prefix, program[0])
        if done.stdout != answer:
            sys.exit(f"the {session} session's program answered {done.stdout!r}, "
                     f"stderr {done.stderr!r}")
        for name, path in callers.items():
            left = sorted(os.listdir(path))
            if left:
                sys.exit(f"the {session} wine session left {left} in its {name}, {path}")
    print("two wine sessions left nothing in their TMPDIR or HOME")


if __name__ == "__main__":
    main()
