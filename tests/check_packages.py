#!/usr/bin/env python3
"""Opens each release file that ./release put in dist/ and checks what it
holds.

- The .debs for amd64, i386, arm64, armhf and ppc64el: their fields, lintian
  with nothing to say (which also checks the hardening, the stripping, the
  copyright file's format and how the documents are compressed), a Depends
  of exactly the packages of the libraries that the program links, a
  program for the architecture's machine that answers (the foreign ones
  under qemu-user, with this machine's multiarch libraries), the manual page,
  the changelog and the installed README, and dpkg's own .buildinfo and
  .changes beside each.
- The Linux tarballs for x86-64, 64-bit ARM and 32-bit ARM: a static,
  stripped program for its machine, which answers (the ARM ones under
  qemu-user), the manual page, the installed README, the licence and the
  changelog; unpacked, it runs from its folder and from the PATH, and
  `man -l` shows its manual page.
- The source tarball: the files that git tracks and the stamp of the source's
  time, nothing else.
- The zip: a stripped 32-bit console exe with nothing but Windows' DLLs to
  need, the project's version in its version resource and an application
  manifest that asks for no elevation, and the Windows README, the licence
  and the changelog with Windows line ends; the README's Command Prompt
  examples are run through wine's cmd.
- SHA256SUMS: it holds every release file but the records of the builds,
  and `sha256sum -c` passes.

Usage: check_packages.py SOURCE_DIR
Needs binutils, dpkg-dev, lintian, git, sha256sum, wine, qemu-user,
MinGW-w64's binutils, and the multiarch C and C++ libraries of each .deb's
architecture.
"""

import gzip
import io
import os
import re
import subprocess
import sys
import tarfile
import tempfile
import zipfile
from pathlib import Path
from xml.etree import ElementTree

import check_imports
import wine
from test_examples import windows_examples

DIALOGUE = b"2 -3 5"
ANSWER = b"a=b=c=Media geometrica=-3.10723"
MINGW = "i686-w64-mingw32-"
STAMP = "source-date-epoch"


class Check:
    def __init__(self):
        self.failures = []

    def that(self, condition, message):
        if not condition:
            self.failures.append(message)
        return condition


def output(*command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, check=True, **kwargs).stdout


def cache_value(build, name):
    text = (build / "CMakeCache.txt").read_text(encoding="utf-8")
    match = re.search(rf"^{name}:[A-Z]+=(.*)$", text, re.MULTILINE)
    if not match:
        sys.exit(f"{name} not in {build}/CMakeCache.txt")
    return match[1]


def crlf(data):
    return data.replace(b"\n", b"\r\n")


def answers(command, env=None):
    done = subprocess.run(command, input=DIALOGUE, capture_output=True, timeout=120, env=env,
                          check=False)
    return done.stdout == ANSWER and done.stderr == b"" and done.returncode == 0, done


def check_answer(check, name, command, env=None):
    ok, done = answers(command, env)
    check.that(ok, f"{name}: answered {done.stdout!r}, stderr {done.stderr!r}, "
                   f"status {done.returncode}; expected {ANSWER!r}")


def check_linux_program(check, name, data, debian, machine="Advanced Micro Devices X86-64",
                        emulator=()):
    """A program for `machine` that answers, run through `emulator` if one is
    given: for the .deb (`debian`) linked dynamically, which lintian checks
    further (hardening, stripping); else static and stripped, which nothing
    else checks."""
    with tempfile.TemporaryDirectory() as folder:
        program = Path(folder) / "geomean"
        program.write_bytes(data)
        program.chmod(0o755)
        found = re.search(r"^\s*Machine:\s*(.+)$", output("readelf", "-h", str(program)),
                          re.MULTILINE)
        check.that(found and found[1] == machine,
                   f"{name}: an ELF program for {found and found[1]!r}, not {machine!r}")
        segments = output("readelf", "-W", "-l", str(program))
        dynamic = re.search(r"^\s*INTERP\s", segments, re.MULTILINE) is not None
        if debian:
            check.that(dynamic, f"{name}: not linked dynamically")
        else:
            sections = set(re.findall(r"^\s*\[\s*\d+\]\s+(\S+)",
                                      output("readelf", "-W", "-S", str(program)), re.MULTILINE))
            check.that(".symtab" not in sections
                       and not any(s.startswith(".debug") for s in sections),
                       f"{name}: not stripped")
            check.that(not dynamic, f"{name}: not linked statically")
        check_answer(check, name, [*emulator, str(program)])


def tar_members(archive, strip_prefix=""):
    """{path: (mode, uid, gid, data)} for the archive's files, and the paths of
    the directories whose mode is not 0755."""
    members, bad_dirs = {}, []
    for info in archive.getmembers():
        path = info.name.removeprefix("./").removeprefix(strip_prefix).rstrip("/")
        if info.isdir():
            if (info.mode & 0o7777) != 0o755:
                bad_dirs.append(path)
            continue
        data = archive.extractfile(info).read() if info.isfile() else b""
        members[path] = (info.mode & 0o7777, info.uid, info.gid, data)
    return members, bad_dirs


def check_entries(check, name, members, bad_dirs, expected):
    """`expected` maps the path of each file there must be to its mode."""
    check.that(not bad_dirs, f"{name}: directories not 0755: {bad_dirs}")
    check.that(set(members) == set(expected),
               f"{name}: holds {sorted(members)}, expected {sorted(expected)}")
    for path, (mode, uid, gid, _) in members.items():
        if path in expected:
            check.that(mode == expected[path],
                       f"{name}: {path} has mode {mode:o}, expected {expected[path]:o}")
        check.that(uid == 0 and gid == 0, f"{name}: {path} not owned by root")


def check_gzipped(check, name, data, original):
    # How it is compressed is lintian's to check.
    check.that(gzip.decompress(data) == original, f"{name}: not the project's file")


def licence_copyright(source):
    """LICENSE's copyright line."""
    text = (source / "LICENSE").read_text(encoding="utf-8")
    return re.search(r"^Copyright \(c\) .+$", text, re.MULTILINE)[0]


# Each .deb's architecture: the ELF machine of its program, and how to run
# that program here.
DEBS = {
    "amd64": ("Advanced Micro Devices X86-64", ()),
    "i386": ("Intel 80386", ()),
    "arm64": ("AArch64", ("qemu-aarch64", "-L", "/")),
    "armhf": ("ARM", ("qemu-arm", "-L", "/")),
    "ppc64el": ("PowerPC64", ("qemu-ppc64le", "-L", "/")),
}
# The package of each library that a .deb's program may link.
LIBRARY_PACKAGES = {"libc.so.6": "libc6", "libm.so.6": "libc6", "libstdc++.so.6": "libstdc++6",
                    "libgcc_s.so.1": "libgcc-s1"}


def library_package(library):
    """The package that holds a library, the dynamic loader being libc6's."""
    if library.startswith(("ld-linux", "ld64.so")):
        return "libc6"
    return LIBRARY_PACKAGES.get(library, library)


def deb_build(source, version, arch):
    """The folder that the .deb for `arch` was built in by ./release."""
    found = sorted((source / "dist" / "work" / f"deb-{arch}" / f"geomean-{version}").glob("obj-*"))
    return found[0] if found else None


def check_deb(check, source, dist, version, arch):
    deb = dist / f"geomean_{version}_{arch}.deb"
    if not check.that(deb.is_file(), f"missing: {deb}"):
        return
    for record in (".buildinfo", ".changes"):
        path = deb.with_suffix(record)
        if check.that(path.is_file(), f"missing: {path}"):
            text = path.read_text()
            check.that(re.search(rf"^Version: {re.escape(version)}$", text, re.M)
                       and deb.name in text,
                       f"{path.name}: not the record of the build of {deb.name}")
    fields = output("dpkg-deb", "-f", str(deb))
    parsed = dict(re.findall(r"^(\S+): (.*)$", fields, re.MULTILINE))
    for field, want in {"Package": "geomean", "Version": version, "Architecture": arch,
                        "Section": "math", "Priority": "optional"}.items():
        check.that(parsed.get(field) == want,
                   f"{deb.name}: {field} is {parsed.get(field)!r}, expected {want!r}")

    lint = subprocess.run(["lintian", "--pedantic", "-I", "-E", "--tag-display-limit", "0",
                           str(deb)], capture_output=True, text=True, check=False)
    said = [line for line in (lint.stdout + lint.stderr).splitlines()
            if line != "running with root privileges is not recommended!"]
    check.that(not said and lint.returncode == 0,
               f"{deb.name}: lintian says (status {lint.returncode}):\n    " + "\n    ".join(said))

    tar = subprocess.run(["dpkg-deb", "--fsys-tarfile", str(deb)], capture_output=True,
                         check=True).stdout
    with tarfile.open(fileobj=io.BytesIO(tar)) as archive:
        members, bad_dirs = tar_members(archive)
    docs = "usr/share/doc/geomean/"
    page, changelog = "usr/share/man/man1/geomean.1.gz", docs + "changelog.gz"
    check_entries(check, deb.name, members, bad_dirs, {
        "usr/bin/geomean": 0o755, page: 0o644, changelog: 0o644, docs + "copyright": 0o644,
        docs + "README.md": 0o644})
    machine, emulator = DEBS[arch]
    if "usr/bin/geomean" in members:
        program = members["usr/bin/geomean"][3]
        check_linux_program(check, deb.name, program, debian=True, machine=machine,
                            emulator=emulator)
        # Depends names the package of each library that the program links,
        # and no other.
        with tempfile.NamedTemporaryFile() as file:
            file.write(program)
            file.flush()
            needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(.+)\]",
                                output("readelf", "-d", file.name))
        linked = {library_package(library) for library in needed}
        depends = {item.split()[0] for item in parsed.get("Depends", "").split(", ") if item}
        check.that(depends == linked,
                   f"{deb.name}: Depends names {sorted(depends)}, the program links "
                   f"{sorted(needed)} from {sorted(linked)}")
    build = deb_build(source, version, arch)
    if not check.that(build, f"{deb.name}: no build folder in dist/work/deb-{arch}"):
        return
    if page in members:
        check_gzipped(check, f"{deb.name}: {page}", members[page][3],
                      (build / "geomean.1").read_bytes())
    if changelog in members:
        data = members[changelog][3]
        check_gzipped(check, f"{deb.name}: {changelog}", data, (source / "CHANGELOG").read_bytes())
    if docs + "README.md" in members:
        readme = members[docs + "README.md"][3]
        check.that(readme == (build / "README.installed.md").read_bytes()
                   and b"@" not in readme
                   and b"tarball" not in readme,
                   f"{deb.name}: README.md is not the .deb user's README")


# Each Linux tarball: its name's machine, the ELF machine of its program, the
# build it comes from, and how to run that program here.
TARBALLS = {
    "x86_64": ("Advanced Micro Devices X86-64", "build-release", ()),
    "aarch64": ("AArch64", "build-linux-arm64", ("qemu-aarch64",)),
    "armhf": ("ARM", "build-linux-armhf", ("qemu-arm",)),
}


def check_tarball(check, source, dist, version, arch):
    machine, build_dir, emulator = TARBALLS[arch]
    build = source / build_dir
    tgz = dist / f"geomean-{version}-Linux-{arch}.tar.gz"
    if not check.that(tgz.is_file(), f"missing: {tgz}"):
        return
    with tarfile.open(tgz) as archive:
        members, bad_dirs = tar_members(archive, f"geomean-{version}-Linux-{arch}/")
    docs = "share/doc/geomean/"
    check_entries(check, tgz.name, members, bad_dirs, {
        "bin/geomean": 0o755, "share/man/man1/geomean.1": 0o644,
        docs + "README.md": 0o644, docs + "LICENSE": 0o644, docs + "CHANGELOG": 0o644})
    if "bin/geomean" in members:
        check_linux_program(check, tgz.name, members["bin/geomean"][3], debian=False,
                            machine=machine, emulator=emulator)
    for path, original in {"share/man/man1/geomean.1": build / "geomean.1",
                           docs + "README.md": build / "README.installed.md",
                           docs + "LICENSE": source / "LICENSE",
                           docs + "CHANGELOG": source / "CHANGELOG"}.items():
        if path in members:
            check.that(members[path][3] == original.read_bytes(),
                       f"{tgz.name}: {path} is not the project's")

    # As the READMEs say: unpacked, the program runs from the folder's bin/,
    # also as `geomean` with that bin/ on the PATH, and `man -l` there shows
    # the manual page.
    if not emulator:
        with tempfile.TemporaryDirectory() as folder, tarfile.open(tgz) as archive:
            archive.extractall(folder)
            top = Path(folder) / f"geomean-{version}-Linux-{arch}"
            done = subprocess.run(["sh", "-c", 'PATH="$PWD/bin:$PATH"; printf "2 -3 5" | geomean'],
                                  cwd=top, capture_output=True, check=False)
            check.that((done.stdout, done.stderr, done.returncode) == (ANSWER, b"", 0),
                       f"{tgz.name}: with bin/ on the PATH, geomean wrote {done.stdout!r}, "
                       f"stderr {done.stderr!r}, status {done.returncode}")
            done = subprocess.run(["man", "-l", "share/man/man1/geomean.1"], cwd=top,
                                  env=dict(os.environ, MANPAGER="cat", MANWIDTH="80"),
                                  capture_output=True, check=False)
            check.that(done.returncode == 0 and b"Media geometrica" in done.stdout,
                       f"{tgz.name}: man -l share/man/man1/geomean.1 gave status "
                       f"{done.returncode}, stderr {done.stderr!r}")


def check_source_tarball(check, source, dist, version):
    name = f"geomean-{version}"
    tgz = dist / f"{name}.tar.gz"
    if not check.that(tgz.is_file(), f"missing: {tgz}"):
        return
    with tarfile.open(tgz) as archive:
        members, _ = tar_members(archive, f"{name}/")
    # The commit's files, which are git ls-files in a clean checkout.
    tracked = set(output("git", "-C", str(source), "ls-tree", "-r", "--name-only", "HEAD")
                  .splitlines())
    check.that(set(members) == tracked | {STAMP},
               f"{tgz.name}: holds more than git's files and {STAMP}: "
               f"{sorted(set(members) - tracked - {STAMP})}, or less: "
               f"{sorted(tracked - set(members))}")
    if STAMP in members:
        commit_time = output("git", "-C", str(source), "log", "-1", "--format=%ct").strip()
        stamp = members[STAMP][3].decode().strip()
        check.that(stamp == commit_time,
                   f"{tgz.name}: {STAMP} holds {stamp!r}, not the commit's time {commit_time}")


def check_zip(check, source, dist, version):
    build = source / "build-windows"
    package = dist / f"geomean-{version}-win32.zip"
    if not check.that(package.is_file(), f"missing: {package}"):
        return
    top = f"geomean-{version}-win32/"
    with zipfile.ZipFile(package) as archive:
        files = {info.filename.removeprefix(top): archive.read(info)
                 for info in archive.infolist() if not info.is_dir()}
    expected = {"geomean.exe", "README.txt", "LICENSE.txt", "CHANGELOG.txt"}
    check.that(set(files) == expected,
               f"{package.name}: holds {sorted(files)}, expected {sorted(expected)} under {top}")
    for path, original in {"LICENSE.txt": source / "LICENSE",
                           "CHANGELOG.txt": source / "CHANGELOG"}.items():
        if path in files:
            check.that(files[path] == crlf(original.read_bytes()),
                       f"{package.name}: {path} is not {original.name} with Windows line ends")
    if "README.txt" in files:
        readme = files["README.txt"]
        check.that(readme == (build / "README.txt").read_bytes(),
                   f"{package.name}: README.txt is not the build's")
        lines = readme.split(b"\r\n")
        check.that(readme.endswith(b"\r\n") and b"\n" not in readme.replace(b"\r\n", b"")
                   and b"\r" not in readme.replace(b"\r\n", b""),
                   f"{package.name}: README.txt has line ends other than Windows'")
        check.that(all(len(line) <= 80 and line.isascii() for line in lines),
                   f"{package.name}: README.txt has lines beyond 80 columns or not ASCII")
    if "geomean.exe" not in files:
        return

    with tempfile.TemporaryDirectory() as folder:
        for path, data in files.items():
            (Path(folder) / path).write_bytes(data)
        exe = str(Path(folder) / "geomean.exe")
        check.that("no symbols" in output(MINGW + "objdump", "-t", exe)
                   and ".debug" not in output(MINGW + "objdump", "-h", exe),
                   f"{package.name}: geomean.exe is not stripped")
        for problem in check_imports.problems(MINGW + "objdump", exe):
            check.that(False, f"{package.name}: {problem}")
        resource = output(MINGW + "windres", "-i", exe, "-O", "rc")
        strings = dict(re.findall(r'VALUE "(\w+)", "([^"]*)"', resource))
        numeric = ", ".join(version.split(".") + ["0"])
        for key, want in {"ProductName": "geomean", "FileVersion": version,
                          "ProductVersion": version, "CompanyName": "the geomean developers",
                          "LegalCopyright": licence_copyright(source),
                          "OriginalFilename": "geomean.exe"}.items():
            check.that(strings.get(key) == want,
                       f"{package.name}: version resource {key} is {strings.get(key)!r}, "
                       f"expected {want!r}")
        check.that(f"FILEVERSION {numeric}" in resource
                   and f"PRODUCTVERSION {numeric}" in resource,
                   f"{package.name}: version resource numbers are not {numeric}")
        check.that(strings.get("FileDescription"),
                   f"{package.name}: version resource has no FileDescription")
        check_manifest(check, package.name, resource, version)

        # The build's own wine prefix if its tests made one, else a fresh one.
        prefix = build / "tests" / "wineprefix"
        if not prefix.is_dir():
            prefix = Path(folder) / "wineprefix"
        env = wine.start(prefix)
        try:
            check_answer(check, f"{package.name}: geomean.exe", ["wine", exe], env)
            examples = windows_examples(files.get("README.txt", b"").decode("ascii"))
            check.that(examples, f"{package.name}: README.txt has no Command Prompt example")
            for command, shown in examples:
                done = subprocess.run(["wine", "cmd", "/c", command], cwd=folder,
                                      env=env, capture_output=True, timeout=120, check=False)
                check.that((done.stdout, done.stderr, done.returncode)
                           == (shown.encode(), b"", 0),
                           f"{package.name}: README.txt's {command!r} wrote {done.stdout!r}, "
                           f"stderr {done.stderr!r}, status {done.returncode}; the README "
                           f"shows {shown!r}")
        finally:
            wine.stop(prefix)


def check_manifest(check, name, resource, version):
    """The exe's application manifest, as `windres -O rc` shows it: no
    elevation, the supported Windows versions, the project's version."""
    block = re.search(r"^1 24 .*\nBEGIN\n((?:  \".*\"\n)+)END$", resource, re.MULTILINE)
    if not check.that(block, f"{name}: geomean.exe has no application manifest"):
        return
    text = "".join(line.strip()[1:-1].replace('""', '"').replace("\\n", "\n")
                   for line in block[1].splitlines())
    ns = {"v1": "urn:schemas-microsoft-com:asm.v1", "v3": "urn:schemas-microsoft-com:asm.v3",
          "c": "urn:schemas-microsoft-com:compatibility.v1"}
    root = ElementTree.fromstring(text)
    identity = root.find("v1:assemblyIdentity", ns)
    check.that(identity is not None and identity.get("version") == version + ".0"
               and identity.get("processorArchitecture") == "x86",
               f"{name}: the manifest's assemblyIdentity is not geomean {version}.0 for x86")
    level = root.find(".//v3:requestedExecutionLevel", ns)
    check.that(level is not None and level.get("level") == "asInvoker",
               f"{name}: the manifest does not ask to run asInvoker")
    check.that(root.findall(".//c:supportedOS", ns),
               f"{name}: the manifest declares no supported Windows version")


def check_checksums(check, dist):
    """SHA256SUMS names every release file but the records of the builds, and
    each checksum holds."""
    sums = dist / "SHA256SUMS"
    if not check.that(sums.is_file(), f"missing: {sums}"):
        return
    listed = sorted(line.split("  ", 1)[1] for line in sums.read_text().splitlines())
    shipped = sorted(path.name for path in dist.iterdir()
                     if path.is_file() and path.suffix in (".deb", ".gz", ".zip"))
    check.that(listed == shipped, f"SHA256SUMS lists {listed}, not {shipped}")
    done = subprocess.run(["sha256sum", "--strict", "-c", "SHA256SUMS"], cwd=dist,
                          capture_output=True, text=True, check=False)
    check.that(done.returncode == 0, f"sha256sum -c SHA256SUMS: {done.stdout} {done.stderr}")
    # The README's way to check a file downloaded alone.
    with tempfile.TemporaryDirectory() as folder:
        one = listed[0] if listed else "nothing"
        for name in ("SHA256SUMS", one):
            if (dist / name).is_file():
                (Path(folder) / name).write_bytes((dist / name).read_bytes())
        done = subprocess.run(["sha256sum", "-c", "--ignore-missing", "SHA256SUMS"], cwd=folder,
                              capture_output=True, text=True, check=False)
        check.that(done.returncode == 0 and done.stdout == f"{one}: OK\n",
                   f"sha256sum -c --ignore-missing SHA256SUMS beside {one} alone: "
                   f"{done.stdout} {done.stderr}")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().split("\n\n")[-1])
    source = Path(sys.argv[1]).resolve()
    dist = source / "dist"
    check = Check()
    version = cache_value(source / "build-release", "CMAKE_PROJECT_VERSION")
    for arch in DEBS:
        check_deb(check, source, dist, version, arch)
    for tarball in TARBALLS:
        check_tarball(check, source, dist, version, tarball)
    check_source_tarball(check, source, dist, version)
    check_zip(check, source, dist, version)
    check_checksums(check, dist)
    if check.failures:
        sys.exit("package check failed:\n  " + "\n  ".join(check.failures))
    print(f"release files of geomean {version}: the .debs, the tarballs and the zip hold what "
          f"they should, and SHA256SUMS holds")


if __name__ == "__main__":
    main()
