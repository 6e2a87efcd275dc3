#!/usr/bin/env python3
"""A source install reads right where it lands. `cmake --install` into a
prefix, under a DESTDIR as a distribution installs, puts a README that names
that prefix. Its every path is there, and it says nothing of a tarball.
Deleting the files that install_manifest.txt lists then removes it all.

The install is of a build of its own in WORK_DIR, configured with the
options given: an install rewrites its build's install_manifest.txt. The
build under test, whose manifest may list what its user installed, is left
as it was, which this check also checks.

Usage: check_install.py SOURCE_DIR BUILD_DIR WORK_DIR [CMAKE OPTION...]
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

PREFIX = "/opt/geomean check"


def snapshot(build):
    """Each file of the build under test but the tests' own and CTest's
    records, with its size, time and bytes. It walks no folder of theirs,
    which other tests change meanwhile."""
    paths = [path for top in build.iterdir() if top.name not in ("tests", "Testing")
             for path in [top, *top.rglob("*")]]
    return {path: (path.stat().st_size, path.stat().st_mtime_ns, path.read_bytes())
            for path in paths if path.is_file()}


def problems(source, build, work, options):
    shutil.rmtree(work, ignore_errors=True)
    for command in (["cmake", "-S", str(source), "-B", str(work), *options],
                    ["cmake", "--build", str(work)]):
        done = subprocess.run(command, capture_output=True, text=True, check=False)
        if done.returncode != 0:
            return [f"{' '.join(command)} failed: {done.stdout}{done.stderr}"]
    found = []
    with tempfile.TemporaryDirectory(dir=work) as folder:
        root = Path(folder)
        done = subprocess.run(["cmake", "--install", str(work), "--prefix", PREFIX],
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
        listed = (work / "install_manifest.txt").read_text(encoding="utf-8").splitlines()
        # It lists the paths as installed, without the DESTDIR.
        for path in listed:
            (root / path.lstrip("/")).unlink()
        left = [str(path.relative_to(root)) for path in root.rglob("*") if not path.is_dir()]
        if left:
            found.append(f"deleting what install_manifest.txt lists leaves {left}")
    return found


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__[__doc__.index("Usage:"):].strip())
    source, build, work = (Path(arg).resolve() for arg in argv[:3])
    before = snapshot(build)
    found = problems(source, build, work, argv[3:])
    after = snapshot(build)
    changed = sorted(str(path.relative_to(build)) for path in set(before) | set(after)
                     if before.get(path) != after.get(path))
    if changed:
        found.append(f"the check changed the build under test: {changed}")
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
