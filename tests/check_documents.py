#!/usr/bin/env python3
"""The documents agree with the build: the changelog's latest entry is for the
version in project(), README.md names no version of its own, so that the
version has one place and a new one needs no change to the README, and the
Debian copyright file, which must hold the licence's words itself, holds
LICENSE's copyright line and terms.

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
    licence = (source / "LICENSE").read_text(encoding="utf-8")
    holder = re.search(r"^Copyright \(c\) (.+)$", licence, re.MULTILINE)[1]
    terms = licence.split(f"Copyright (c) {holder}\n\n", 1)[1].strip()
    dep5 = (source / "debian" / "copyright").read_text(encoding="utf-8")
    stanza = re.search(r"^Copyright: (.+)\nLicense: Expat\n((?: .+\n)+)", dep5, re.MULTILINE)
    if not stanza or stanza[1] != holder:
        found.append(f"debian/copyright does not give LICENSE's holder, {holder!r}, "
                     f"under the Expat licence")
    elif "\n".join(line[1:] if line != " ." else "" for line in
                   stanza[2].splitlines()) != terms:
        found.append("debian/copyright's Expat terms are not LICENSE's")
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
