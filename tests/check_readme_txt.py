#!/usr/bin/env python3
"""The zip's README.txt reads right in Notepad: the given version's, in
ASCII lines of at most 80 columns with Windows line ends, with nothing of
its template left unfilled (no @).

Usage: check_readme_txt.py README.txt VERSION
"""

import sys
from pathlib import Path


def problems(readme, version):
    found = []
    bare = readme.replace(b"\r\n", b"")
    if not readme.endswith(b"\r\n") or b"\r" in bare or b"\n" in bare:
        found.append("its lines do not all end with Windows line ends")
    if not all(len(line) <= 80 and line.isascii() for line in readme.split(b"\r\n")):
        found.append("a line is longer than 80 columns or not ASCII")
    if b"@" in readme:
        found.append("it holds an @ of its template")
    if version.encode() not in readme:
        found.append(f"it does not name version {version}")
    return found


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__[__doc__.index("Usage:"):].strip())
    found = problems(Path(argv[0]).read_bytes(), argv[1])
    for problem in found:
        print(f"{argv[0]}: {problem}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
