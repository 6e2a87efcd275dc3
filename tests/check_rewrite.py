#!/usr/bin/env python3
"""Shows that each mend of cmake/normalize_package.py is needed, and done.

It makes the packages once more without the rewrite, under umask 077, in a
folder of its own, and finds in them what the rewrite mends:
- directories whose mode comes from the umask (the zip has none but its top
  folder, which is missing);
- no entry for the top folder of the tarball and of the zip, nor for `./` in
  the .deb's data;
- an Installed-Size that is not dpkg's count, and the .deb's parts with
  modes from the umask;
- the zip's times in the local time zone (made here with TZ=UTC-14);
- members in the file system's order (shown where that order is not already
  the names' order, which depends on the file system).
Then it checks that the release files themselves have none of these.

Usage: check_rewrite.py RELEASE_BUILD_DIR WINDOWS_BUILD_DIR
"""

import gzip
import io
import os
import re
import subprocess
import sys
import tarfile
import tempfile
import time
import zipfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "cmake"))
import normalize_package  # noqa: E402


def raw_packages(build, generators, folder):
    """The packages that CPack makes in `build` without the rewrite."""
    env = dict(os.environ, TZ="UTC-14")
    env.pop("SOURCE_DATE_EPOCH", None)
    done = subprocess.run(["sh", "-c", 'umask 077 && exec "$@"', "sh", "cpack", "-G", generators,
                           "-D", "CPACK_POST_BUILD_SCRIPTS=", "-B", folder],
                          cwd=build, env=env, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        sys.exit(f"cpack failed in {build}:\n{done.stdout}{done.stderr}")
    return {path.name: path.read_bytes() for path in Path(folder).iterdir() if path.is_file()
            and not path.name.endswith(".sha256")}


def deb_parts(data):
    parts = {name: content for name, _, content in normalize_package.ar_members(data)}
    members = normalize_package.tar_members(gzip.decompress(parts["data.tar.gz"]))
    with tarfile.open(fileobj=io.BytesIO(gzip.decompress(parts["control.tar.gz"]))) as control:
        text = control.extractfile("./control").read().decode()
    size = int(next(line.split()[1] for line in text.splitlines()
                    if line.startswith("Installed-Size:")))
    return members, size


def faults(name, data, epoch):
    """What the rewrite mends, found in one package."""
    found = []
    if name.endswith(".zip"):
        with zipfile.ZipFile(io.BytesIO(data)) as archive:
            names = [info.filename for info in archive.infolist()]
            utc = time.gmtime(epoch - epoch % 2)[:6]  # a zip keeps even seconds
            if any(info.date_time != utc for info in archive.infolist()):
                found.append("times not in UTC")
            dirs = [(info.filename, info.external_attr >> 16) for info in archive.infolist()
                    if info.is_dir()]
        top = names[0].split("/", 1)[0] + "/"
        modes = [(path, mode & 0o777) for path, mode in dirs]
    else:
        if name.endswith(".deb"):
            modes = {header[40:48].strip() for _, header, _ in normalize_package.ar_members(data)}
            if modes != {b"100644"}:
                found.append(f"parts with modes {sorted(m.decode() for m in modes)}")
            members, size = deb_parts(data)
            if size != normalize_package.installed_size(members):
                found.append(f"Installed-Size {size}, where dpkg counts "
                             f"{normalize_package.installed_size(members)}")
            top = "./"
        else:
            members = normalize_package.tar_members(gzip.decompress(data))
            top = members[0][0].name.split("/", 1)[0]
        names = [info.name for info, _ in members]
        modes = [(info.name, info.mode & 0o777) for info, _ in members if info.isdir()]
    bad = [path for path, mode in modes if mode != normalize_package.DIRECTORY]
    if bad:
        found.append(f"directories not 0755: {bad}")
    if top.rstrip("/") not in {n.rstrip("/") for n in names}:
        found.append(f"no entry for {top}")
    if [n.rstrip("/") for n in names] != sorted(n.rstrip("/") for n in names):
        found.append("members not in name order")
    return found


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().split("\n\n")[-1])
    release, windows = (Path(arg).resolve() for arg in sys.argv[1:])
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        raw = raw_packages(release, "TGZ;DEB", os.path.join(folder, "release"))
        raw.update(raw_packages(windows, "ZIP", os.path.join(folder, "windows")))
    epoch = int(re.search(r'^set\(CPACK_GEOMEAN_SOURCE_DATE_EPOCH "(\d+)"\)$',
                          (release / "CPackConfig.cmake").read_text(), re.MULTILINE)[1])
    for name, data in sorted(raw.items()):
        found = faults(name, data, epoch)
        print(f"without the rewrite, {name}: " + ("; ".join(found) or "nothing to mend"))
        # A zip holds no directory of its own but the top folder's.
        for needed in ("no entry for",) + (() if name.endswith(".zip") else ("directories not 0755",)):
            if not any(fault.startswith(needed) for fault in found):
                failures.append(f"{name}: CPack needs no mend here: {needed}")
        for suffix, needed in ((".deb", "Installed-Size"), (".deb", "parts with modes"),
                               (".zip", "times not in UTC")):
            if name.endswith(suffix) and not any(f.startswith(needed) for f in found):
                failures.append(f"{name}: CPack needs no mend here: {needed}")
        shipped = (release if not name.endswith(".zip") else windows) / name
        left = faults(name, shipped.read_bytes(), epoch)
        if left:
            failures.append(f"{shipped.name} as released: {'; '.join(left)}")
    if failures:
        sys.exit("rewrite check failed:\n  " + "\n  ".join(failures))
    print("each mend of the rewrite is needed, and the release files have them all")


if __name__ == "__main__":
    main()
