#!/usr/bin/env python3
"""Opens each release package and checks what it holds: the layout, the
modes, the Debian fields, a stripped program that answers a dialogue
exactly (the Windows one under wine), and the project's manual page and
README.

Usage: check_packages.py SOURCE_DIR RELEASE_BUILD_DIR WINDOWS_BUILD_DIR
Needs dpkg-deb, and for the Windows zip wine and MinGW-w64's objdump.
"""

import gzip
import io
import os
import re
import shutil
import struct
import subprocess
import sys
import tarfile
import tempfile
import zipfile
from pathlib import Path

import check_imports

DIALOGUE = b"2 -3 5"
ANSWER = b"a=b=c=Media geometrica=-3.10723"
OBJDUMP = "i686-w64-mingw32-objdump"


class Check:
    def __init__(self):
        self.failures = []

    def that(self, condition, message):
        if not condition:
            self.failures.append(message)
        return condition


def cache_value(build, name):
    text = (build / "CMakeCache.txt").read_text(encoding="utf-8")
    match = re.search(rf"^{name}:[A-Z]+=(.*)$", text, re.MULTILINE)
    if not match:
        sys.exit(f"{name} not in {build}/CMakeCache.txt")
    return match[1]


def elf_facts(data):
    """(stripped, dynamically linked) for an ELF executable's bytes."""
    if data[:4] != b"\x7fELF":
        raise ValueError("not an ELF file")
    wide = data[4] == 2
    order = "<" if data[5] == 1 else ">"
    if wide:
        phoff, shoff = struct.unpack_from(order + "QQ", data, 0x20)
        phentsize, phnum, shentsize, shnum, shstrndx = struct.unpack_from(order + "5H", data, 0x36)
    else:
        phoff, shoff = struct.unpack_from(order + "II", data, 0x1C)
        phentsize, phnum, shentsize, shnum, shstrndx = struct.unpack_from(order + "5H", data, 0x2A)
    interp = any(struct.unpack_from(order + "I", data, phoff + i * phentsize)[0] == 3
                 for i in range(phnum))

    def section(i):
        base = shoff + i * shentsize
        name = struct.unpack_from(order + "I", data, base)[0]
        offset = struct.unpack_from(order + ("Q" if wide else "I"), data,
                                    base + (0x18 if wide else 0x10))[0]
        return name, offset

    strtab = section(shstrndx)[1]
    names = []
    for i in range(shnum):
        start = strtab + section(i)[0]
        names.append(data[start:data.index(b"\0", start)].decode())
    stripped = ".symtab" not in names and not any(n.startswith(".debug") for n in names)
    return stripped, interp


def pe_stripped(data):
    """Whether a PE file carries no COFF symbols and no debug sections."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    sections, = struct.unpack_from("<H", data, pe + 6)
    symbols_at, symbols, optional_size = struct.unpack_from("<IIH", data, pe + 12)
    # Names longer than 8 bytes stand in the string table after the symbols,
    # and the section table holds "/offset" in their place.
    strings = symbols_at + 18 * symbols
    table = pe + 24 + optional_size
    names = []
    for i in range(sections):
        name = data[table + 40 * i:table + 40 * i + 8].rstrip(b"\0")
        if name.startswith(b"/"):
            start = strings + int(name[1:])
            name = data[start:data.index(b"\0", start)]
        names.append(name)
    return symbols == 0 and not any(name.startswith(b".debug") for name in names)


def answers(command, env=None):
    done = subprocess.run(command, input=DIALOGUE, capture_output=True, timeout=120, env=env,
                          check=False)
    return done.stdout == ANSWER and done.stderr == b"" and done.returncode == 0, done


def check_program(check, name, data):
    """The packaged Linux program: stripped, and it answers the dialogue.
    Returns whether it is dynamically linked."""
    stripped, dynamic = elf_facts(data)
    check.that(stripped, f"{name}: not stripped")
    with tempfile.TemporaryDirectory() as folder:
        program = Path(folder) / "geomean"
        program.write_bytes(data)
        program.chmod(0o755)
        ok, done = answers([str(program)])
        check.that(ok, f"{name}: answered {done.stdout!r}, stderr {done.stderr!r}, "
                       f"status {done.returncode}; expected {ANSWER!r}")
    return dynamic


def without_prefix(text, prefix):
    return text[len(prefix):] if text.startswith(prefix) else text


def check_entries(check, name, members, expected):
    """`members` maps each file's path to (mode, uid, gid, data); `expected`
    maps the path of each file there must be to its mode."""
    check.that(set(members) == set(expected),
               f"{name}: holds {sorted(members)}, expected {sorted(expected)}")
    for path, (mode, uid, gid, _) in members.items():
        if path in expected:
            check.that(mode == expected[path],
                       f"{name}: {path} has mode {mode:o}, expected {expected[path]:o}")
        check.that(uid == 0 and gid == 0, f"{name}: {path} not owned by root")


def tar_members(archive, strip_prefix=""):
    """The archive's files as check_entries takes them, and the paths of the
    directories whose mode is not 0755."""
    members, bad_dirs = {}, []
    for info in archive.getmembers():
        path = without_prefix(without_prefix(info.name, "./"), strip_prefix).rstrip("/")
        if info.isdir():
            if (info.mode & 0o7777) != 0o755:
                bad_dirs.append(path)
            continue
        data = archive.extractfile(info).read() if info.isfile() else b""
        members[path] = (info.mode & 0o7777, info.uid, info.gid, data)
    return members, bad_dirs


def check_deb(check, source, build, version):
    arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                          check=True).stdout.strip()
    deb = build / f"geomean_{version}_{arch}.deb"
    if not check.that(deb.is_file(), f"missing: {deb}"):
        return
    fields = subprocess.run(["dpkg-deb", "-f", str(deb)], capture_output=True, text=True,
                            check=True).stdout
    parsed = dict(re.findall(r"^(\S+): (.*)$", fields, re.MULTILINE))
    for field, want in {"Package": "geomean", "Version": version, "Architecture": arch,
                        "Section": "utils", "Priority": "optional"}.items():
        check.that(parsed.get(field) == want,
                   f"{deb.name}: {field} is {parsed.get(field)!r}, expected {want!r}")
    check.that(re.fullmatch(r"geomean [a-z ]+ <[^@<>\s]+@[^@<>\s]+>", parsed.get("Maintainer", "")),
               f"{deb.name}: Maintainer {parsed.get('Maintainer')!r} is not the project's address")
    description = re.search(r"^Description: (.+)\n((?: .+\n)+)", fields, re.MULTILINE)
    check.that(description, f"{deb.name}: Description lacks a summary or a longer text")

    tar = subprocess.run(["dpkg-deb", "--fsys-tarfile", str(deb)], capture_output=True,
                         check=True).stdout
    with tarfile.open(fileobj=io.BytesIO(tar)) as archive:
        page_path = "usr/share/man/man1/geomean.1.gz"
        members, dynamic = check_tree(check, deb.name, archive, "", "usr/", page_path, source)
    if dynamic is not None:
        check.that(("Depends" in parsed) == dynamic,
                   f"{deb.name}: Depends is {parsed.get('Depends')!r} for a "
                   f"{'dynamically' if dynamic else 'statically'} linked program")
    if page_path in members:
        page = members[page_path][3]
        # gzip -9n: no file name and no time stamp in the header, best compression.
        flags, mtime, extra = page[3], struct.unpack_from("<I", page, 4)[0], page[8]
        check.that(page[:3] == b"\x1f\x8b\x08" and not flags & 0x08 and mtime == 0 and extra == 2,
                   f"{deb.name}: manual page not compressed as gzip -9n does")
        check.that(gzip.decompress(page) == (build / "geomean.1").read_bytes(),
                   f"{deb.name}: manual page is not the project's")


def check_tree(check, name, archive, strip_prefix, prefix, page_path, source):
    """The program, manual page and README under `prefix`, and nothing else:
    modes, owner, a stripped program that answers, the project's README.
    Returns the files and whether the program is dynamically linked (None
    if it is missing)."""
    members, bad_dirs = tar_members(archive, strip_prefix)
    check.that(not bad_dirs, f"{name}: directories not 0755: {bad_dirs}")
    program, readme = prefix + "bin/geomean", prefix + "share/doc/geomean/README.md"
    check_entries(check, name, members, {program: 0o755, page_path: 0o644, readme: 0o644})
    dynamic = check_program(check, name, members[program][3]) if program in members else None
    if readme in members:
        check.that(members[readme][3] == (source / "README.md").read_bytes(),
                   f"{name}: README differs from the project's")
    return members, dynamic


def check_tarball(check, source, build, version):
    tgz = build / f"geomean-{version}-Linux.tar.gz"
    if not check.that(tgz.is_file(), f"missing: {tgz}"):
        return
    with tarfile.open(tgz) as archive:
        page_path = "share/man/man1/geomean.1"
        members, _ = check_tree(check, tgz.name, archive, f"geomean-{version}-Linux/", "",
                                page_path, source)
    if page_path in members:
        check.that(members[page_path][3] == (build / "geomean.1").read_bytes(),
                   f"{tgz.name}: manual page is not the project's")

    # A stripped install puts in place just what the tarball holds.
    with tempfile.TemporaryDirectory() as prefix:
        subprocess.run(["cmake", "--install", str(build), "--strip", "--prefix", prefix],
                       stdout=subprocess.DEVNULL, check=True)
        installed = {path.relative_to(prefix).as_posix(): path.read_bytes()
                     for path in Path(prefix).rglob("*") if path.is_file()}
    packed = {path: entry[3] for path, entry in members.items()}
    check.that(installed == packed,
               f"cmake --install --strip puts {sorted(installed)} in place, not what "
               f"{tgz.name} holds")


def check_zip(check, source, build, version):
    package = build / f"geomean-{version}-win32.zip"
    if not check.that(package.is_file(), f"missing: {package}"):
        return
    top = f"geomean-{version}-win32/"
    with zipfile.ZipFile(package) as archive:
        files = {without_prefix(info.filename, top): archive.read(info)
                 for info in archive.infolist() if not info.is_dir()}
    check.that(set(files) == {"geomean.exe", "README.txt"},
               f"{package.name}: holds {sorted(files)}, expected geomean.exe and README.txt "
               f"under {top}")
    if "README.txt" in files:
        readme = (source / "README.md").read_bytes().replace(b"\n", b"\r\n")
        check.that(files["README.txt"] == readme,
                   f"{package.name}: README.txt is not the README with Windows line ends")
    if "geomean.exe" not in files:
        return
    check.that(pe_stripped(files["geomean.exe"]), f"{package.name}: geomean.exe is not stripped")
    with tempfile.TemporaryDirectory() as folder:
        exe = Path(folder) / "geomean.exe"
        exe.write_bytes(files["geomean.exe"])
        for problem in check_imports.problems(OBJDUMP, str(exe)):
            check.that(False, f"{package.name}: {problem}")
        # The build's own wine prefix if its tests made one, else a fresh one.
        prefix = build / "tests" / "wineprefix"
        if not prefix.is_dir():
            prefix = Path(folder) / "wineprefix"
        env = dict(os.environ, WINEPREFIX=str(prefix), WINEDEBUG="-all",
                   WINEDLLOVERRIDES="mscoree,mshtml=")
        # A wine server of our own, away from our pipes, so that the run ends
        # when the program does.
        subprocess.run(["wineserver", "--persistent=60"], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        try:
            ok, done = answers(["wine", str(exe)], env)
        finally:
            subprocess.run(["wineserver", "--kill"], env=env, check=False)
        check.that(ok, f"{package.name}: geomean.exe answered {done.stdout!r}, stderr "
                       f"{done.stderr!r}, status {done.returncode}; expected {ANSWER!r}")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.split("\n\n")[1])
    source, release, windows = (Path(arg).resolve() for arg in sys.argv[1:])
    check = Check()
    version = cache_value(release, "CMAKE_PROJECT_VERSION")
    check.that(cache_value(windows, "CMAKE_PROJECT_VERSION") == version,
               "the release and Windows builds disagree on the version")
    for step in (check_deb, check_tarball):
        step(check, source, release, version)
    if shutil.which("wine"):
        check_zip(check, source, windows, version)
    else:
        check.that(False, "wine is needed to check the Windows zip")
    if check.failures:
        sys.exit("package check failed:\n  " + "\n  ".join(check.failures))
    print(f"packages of geomean {version}: deb, tarball and zip hold what they should")


if __name__ == "__main__":
    main()
