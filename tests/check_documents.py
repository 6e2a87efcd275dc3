#!/usr/bin/env python3
"""The documents agree with the build: the changelog's latest entry is for the
version in project(), and README.md names no version of its own, so that the
version has one place and a new one needs no change to the README.

Usage: check_documents.py SOURCE_DIR VERSION
"""

import re
import sys
from pathlib import Path


def problems(source, version):
    found = []
    head = (source / "CHANGELOG").read_text(encoding="utf-8").split("\n", 1)[0]
    if not head.startswith(f"geomean ({version}) "):
        found.append(f"CHANGELOG's latest entry is {head!r}, not version {version}; "
                     f"add an entry for {version} at its top")
    readme = (source / "README.md").read_text(encoding="utf-8")
    for name in sorted(set(re.findall(r"geomean[-_]\d+\.\d+\.\d+", readme))):
        found.append(f"README.md names {name}; it names release files with VERSION, "
                     f"so that the version has one place")
    return found


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__[__doc__.index("Usage:"):].strip())
    found = problems(Path(argv[0]), argv[1])
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
