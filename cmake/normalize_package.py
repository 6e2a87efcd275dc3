#!/usr/bin/env python3
"""Rewrites a package that CPack made so that its bytes depend on what it
holds alone, not on the machine that made it.

CPack lists a package's members in the order that the file system lists its
staging directory, takes their owners and directory modes from the disk and
the umask, and sums the .deb's Installed-Size over the directories' sizes on
the disk, all of which differ between machines. Here every member is put in
name order, owned by root, with mode 0755 (directories and programs) or 0644,
and stamped with the given time; gzip streams carry no name or time; and the
.deb's Installed-Size counts as dpkg does, each file's size in KiB rounded up
and one for each directory.

Usage: normalize_package.py EPOCH PACKAGE...   (.tar.gz, .zip or .deb)
"""

import gzip
import io
import sys
import tarfile
import time
import zipfile

KIB = 1024


def mode(is_dir, old):
    return 0o755 if is_dir or old & 0o111 else 0o644


def compress(data):
    return gzip.compress(data, compresslevel=9, mtime=0)


def tar_bytes(data, epoch, edit=None):
    """A tar archive's bytes rewritten; `edit(name, data)` may replace a file's
    contents."""
    members = []
    with tarfile.open(fileobj=io.BytesIO(data)) as archive:
        for info in archive.getmembers():
            content = archive.extractfile(info).read() if info.isfile() else None
            if content is not None and edit:
                content = edit(info.name, content)
            members.append((info, content))
    out = io.BytesIO()
    with tarfile.open(fileobj=out, mode="w", format=tarfile.GNU_FORMAT) as archive:
        for info, content in sorted(members, key=lambda member: member[0].name.rstrip("/")):
            new = tarfile.TarInfo(info.name)
            new.type, new.linkname = info.type, info.linkname
            new.mode = mode(info.isdir(), info.mode)
            new.uid = new.gid = 0
            new.uname = new.gname = "root"
            new.mtime = epoch
            new.size = len(content) if content is not None else 0
            archive.addfile(new, io.BytesIO(content) if content is not None else None)
    return out.getvalue()


def installed_size(data_tar):
    with tarfile.open(fileobj=io.BytesIO(data_tar)) as archive:
        return sum(-(-info.size // KIB) if info.isfile() else 1
                   for info in archive.getmembers() if info.name.rstrip("/") not in (".", ""))


def ar_members(data):
    if not data.startswith(b"!<arch>\n"):
        raise ValueError("not an ar archive")
    at, members = 8, []
    while at < len(data):
        header = data[at:at + 60]
        name, size = header[:16].decode().strip().rstrip("/"), int(header[48:58])
        members.append((name, data[at + 60:at + 60 + size]))
        at += 60 + size + (size & 1)
    return members


def ar_bytes(members, epoch):
    out = [b"!<arch>\n"]
    for name, content in members:
        out.append(f"{name:<16}{epoch:<12}{0:<6}{0:<6}{'100644':<8}{len(content):<10}`\n"
                   .encode())
        out.append(content + (b"\n" if len(content) & 1 else b""))
    return b"".join(out)


def normalize_deb(data, epoch):
    members = dict(ar_members(data))
    data_tar = tar_bytes(gzip.decompress(members["data.tar.gz"]), epoch)
    size = installed_size(data_tar)

    def fix_control(name, content):
        if name.lstrip("./") != "control":
            return content
        lines = [f"Installed-Size: {size}" if line.startswith("Installed-Size:") else line
                 for line in content.decode().split("\n")]
        return "\n".join(lines).encode()

    control_tar = tar_bytes(gzip.decompress(members["control.tar.gz"]), epoch, fix_control)
    return ar_bytes([("debian-binary", members["debian-binary"]),
                     ("control.tar.gz", compress(control_tar)),
                     ("data.tar.gz", compress(data_tar))], epoch)


def normalize_zip(data, epoch):
    stamp = time.gmtime(max(epoch, 315532800))[:6]  # a zip's times start in 1980
    out = io.BytesIO()
    with zipfile.ZipFile(io.BytesIO(data)) as old, zipfile.ZipFile(out, "w") as new:
        for info in sorted(old.infolist(), key=lambda info: info.filename.rstrip("/")):
            entry = zipfile.ZipInfo(info.filename, stamp)
            entry.create_system = 3  # Unix, so that the modes below are read
            entry.external_attr = (mode(info.is_dir(), info.external_attr >> 16)
                                   | (0o040000 if info.is_dir() else 0o100000)) << 16
            if info.is_dir():
                entry.external_attr |= 0x10  # MS-DOS directory flag
                new.writestr(entry, b"")
            else:
                new.writestr(entry, old.read(info), zipfile.ZIP_DEFLATED, 9)
    return out.getvalue()


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    epoch = int(sys.argv[1])
    for path in sys.argv[2:]:
        with open(path, "rb") as package:
            data = package.read()
        if path.endswith(".deb"):
            data = normalize_deb(data, epoch)
        elif path.endswith(".zip"):
            data = normalize_zip(data, epoch)
        elif path.endswith(".tar.gz"):
            data = compress(tar_bytes(gzip.decompress(data), epoch))
        else:
            sys.exit(f"{path}: not a package this knows")
        with open(path, "wb") as package:
            package.write(data)


if __name__ == "__main__":
    main()
