#!/usr/bin/env python3
"""Mends what CPack 3.25 leaves to the machine in a package it made, so that
the package's bytes depend on what it holds alone.

CPack already stamps every member with SOURCE_DATE_EPOCH, writes gzip
headers without a time, and gives the .deb's members root as owner, in name
order. What it leaves to the machine, and this mends:
- the members of the tarball and the zip come in the order in which the file
  system lists them: here they are put in name order;
- directories, and the .deb's three parts, take their modes from the umask:
  here 0755 and 0644;
- the zip's times are written in the local time zone: here in UTC;
- the tarball's owners are the user's who packed it: here root;
- the top folder of the tarball and of the zip, and the `./` of the .deb's
  data, have no entry of their own: here they get one;
- the .deb's Installed-Size sums the directories' sizes on the disk: here it
  is counted as dpkg counts it, each file's size in KiB rounded up and one
  for each directory.
`tests/check_rewrite.py` shows each of these on a package made without this.

Usage: normalize_package.py EPOCH PACKAGE...   (.tar.gz, .zip or .deb)
EPOCH stamps the entries added here, as CPack stamps the others.
"""

import gzip
import io
import sys
import tarfile
import time
import zipfile

KIB = 1024
DIRECTORY = 0o755


def compress(data):
    return gzip.compress(data, compresslevel=9, mtime=0)


def tar_members(data):
    """(TarInfo, contents or None) for each member of a tar archive."""
    with tarfile.open(fileobj=io.BytesIO(data)) as archive:
        return [(info, archive.extractfile(info).read() if info.isfile() else None)
                for info in archive.getmembers()]


def top_entry(name, epoch):
    entry = tarfile.TarInfo(name)
    entry.type, entry.mode, entry.mtime = tarfile.DIRTYPE, DIRECTORY, epoch
    return entry


def tar_bytes(members, epoch, top):
    """The archive again: `top`'s own entry first where it has none, every
    member in name order, directories 0755, everything owned by root."""
    names = {info.name.rstrip("/") for info, _ in members}
    if top.rstrip("/") not in names:
        members = [(top_entry(top, epoch), None)] + members
    out = io.BytesIO()
    with tarfile.open(fileobj=out, mode="w", format=tarfile.GNU_FORMAT) as archive:
        for info, content in sorted(members, key=lambda member: member[0].name.rstrip("/")):
            if info.isdir():
                info.mode = DIRECTORY
            info.uid = info.gid = 0
            info.uname = info.gname = "root"
            archive.addfile(info, io.BytesIO(content) if content is not None else None)
    return out.getvalue()


def installed_size(members):
    return sum(-(-info.size // KIB) if info.isfile() else 1
               for info, _ in members if info.name.rstrip("/") not in (".", ""))


def ar_members(data):
    """(name, header, contents) for each member of an ar archive."""
    if not data.startswith(b"!<arch>\n"):
        raise ValueError("not an ar archive")
    at, members = 8, []
    while at < len(data):
        header = data[at:at + 60]
        name, size = header[:16].decode().strip().rstrip("/"), int(header[48:58])
        members.append((name, header, data[at + 60:at + 60 + size]))
        at += 60 + size + (size & 1)
    return members


def ar_bytes(members):
    """The ar archive again, each header as CPack wrote it but for the mode
    and the size."""
    out = [b"!<arch>\n"]
    for _, header, content in members:
        out.append(header[:40] + f"{'100644':<8}{len(content):<10}".encode() + header[58:])
        out.append(content + (b"\n" if len(content) & 1 else b""))
    return b"".join(out)


def normalize_deb(data, epoch):
    members = ar_members(data)
    parts = {name: content for name, _, content in members}
    data_members = tar_members(gzip.decompress(parts["data.tar.gz"]))
    data_tar = tar_bytes(data_members, epoch, "./")
    size = installed_size(tar_members(data_tar))

    control = []
    for info, content in tar_members(gzip.decompress(parts["control.tar.gz"])):
        if info.name.lstrip("./") == "control":
            content = "\n".join(f"Installed-Size: {size}" if line.startswith("Installed-Size:")
                                else line for line in content.decode().split("\n")).encode()
            info.size = len(content)
        control.append((info, content))
    new = {"data.tar.gz": compress(data_tar),
           "control.tar.gz": compress(tar_bytes(control, epoch, "./"))}
    return ar_bytes([(name, header, new.get(name, content)) for name, header, content in members])


def normalize_zip(data, epoch):
    stamp = time.gmtime(max(epoch, 315532800))[:6]  # a zip's times start in 1980
    out = io.BytesIO()
    with zipfile.ZipFile(io.BytesIO(data)) as old, zipfile.ZipFile(out, "w") as new:
        infos = old.infolist()
        top = infos[0].filename.split("/", 1)[0] + "/"
        entries = [(info.filename, info) for info in infos]
        if top not in {name for name, _ in entries}:
            entries.append((top, None))
        for name, info in sorted(entries, key=lambda entry: entry[0].rstrip("/")):
            if info is None or info.is_dir():
                entry = zipfile.ZipInfo(name, stamp)
                entry.create_system = 3  # Unix, so that the mode below is read
                entry.external_attr = ((0o040000 | DIRECTORY) << 16) | 0x10  # and MS-DOS's flag
                new.writestr(entry, b"")
            else:
                info.date_time = stamp
                new.writestr(info, old.read(info), info.compress_type, 9)
    return out.getvalue()


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__.strip().splitlines()[-2])
    epoch = int(sys.argv[1])
    for path in sys.argv[2:]:
        with open(path, "rb") as package:
            data = package.read()
        if path.endswith(".deb"):
            data = normalize_deb(data, epoch)
        elif path.endswith(".zip"):
            data = normalize_zip(data, epoch)
        elif path.endswith(".tar.gz"):
            members = tar_members(gzip.decompress(data))
            top = members[0][0].name.split("/", 1)[0]
            data = compress(tar_bytes(members, epoch, top))
        else:
            sys.exit(f"{path}: not a package this knows")
        with open(path, "wb") as package:
            package.write(data)


if __name__ == "__main__":
    main()
