#!/usr/bin/env python3
"""A source install reads right where it lands: `cmake --install` into a
prefix, under a DESTDIR as a distribution installs, puts a README that names
that prefix, whose every path is there, and that says nothing of a tarball;
deleting the files that install_manifest.txt lists then removes it all.

Usage: check_install.py BUILD_DIR
"""

import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

PREFIX = "/opt/geomean check"


def problems(build):
    found = []
    with tempfile.TemporaryDirectory() as folder:
        root = Path(folder)
        done = subprocess.run(["cmake", "--install", str(build), "--prefix", PREFIX],
                              env=dict(os.environ, DESTDIR=folder), capture_output=True,
                              text=True, check=False)
        if done.returncode != 0:
            return [f"cmake --install failed: {done.stdout}{done.stderr}"]
        readme = root / PREFIX.lstrip("/") / "share" / "doc" / "geomean" / "README.md"
        if not readme.is_file():
            return [f"no README at {readme.relative_to(root)}"]
        text = readme.read_text(encoding="utf-8")
        paths = re.findall(r"`(/[^`]*)`", text)
        if not any(path.startswith(PREFIX + "/") for path in paths):
            found.append(f"the README names no path in the prefix {PREFIX!r}")
        for path in paths:
            if not (root / path.lstrip("/")).exists():
                found.append(f"the README names {path!r}, which the install did not make")
        for word in ("tarball", "@", ".deb"):
            if word in text:
                found.append(f"the README of a source install says {word!r}")
        listed = (build / "install_manifest.txt").read_text(encoding="utf-8").splitlines()
        # It lists the paths as installed, without the DESTDIR.
        for path in listed:
            (root / path.lstrip("/")).unlink()
        left = [str(path.relative_to(root)) for path in root.rglob("*") if not path.is_dir()]
        if left:
            found.append(f"deleting what install_manifest.txt lists leaves {left}")
    return found


def main(argv):
    if len(argv) != 1:
        sys.exit(__doc__[__doc__.index("Usage:"):].strip())
    found = problems(Path(argv[0]))
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
