#!/usr/bin/env python3
"""Opens each release file that ./release put in dist/ and checks what it
holds, with the table of targets in CMakePresets.json:

- The Debian source package: `dpkg-source -x` unpacks it with the source
  tarball as its upstream tarball, which proves their bytes the same.
- The .debs of every target that has one: a program for the architecture's
  machine, linked dynamically, that answers in a tree of nothing but the
  packages of its Depends (foreign ones under qemu-user), and the manual
  page, the changelogs and the installed README.
- lintian, with nothing to say of the source .changes, the .dsc, every .deb
  and every binary .changes (which also checks the hardening, the stripping,
  the copyright file and how the documents are compressed); blhc, with
  nothing to say of the native build's log.
- The native .deb as installed: autopkgtest runs every suite against it in a
  clean chroot, and piuparts installs, removes and purges it.
- The Linux tarballs: a static, stripped program for its machine, which
  answers (the ARM ones under qemu-user, the armel one on an ARMv6, where the
  armhf one must not run), the manual page, the installed README, the
  licence and the changelog; unpacked, it runs from its folder and from the
  PATH, and `man -l` and, with its bin/ on the PATH, `man` find its page.
- The source tarball: the files that git tracks and the stamp of the source's
  time, nothing else.
- The zip: a stripped 32-bit console exe with nothing but Windows' DLLs to
  need, the project's version in its version resource and an application
  manifest that asks for no elevation, and the Windows README, the licence
  and the changelog with Windows line ends; the README's Command Prompt
  examples are run through wine's cmd.
- SHA256SUMS: it holds every release file but the records of the builds,
  and `sha256sum -c` passes.

The chroot of the .debs' builds, build-dist/chroot.tar.gz, serves
autopkgtest and piuparts, and its apt sources the trees of each .deb's
Depends, which mmdebstrap unpacks.

Usage: check_packages.py SOURCE_DIR
Needs binutils, dpkg-dev, lintian, blhc, autopkgtest, piuparts, mmdebstrap,
git, sha256sum, wine, qemu-user, man-db and MinGW-w64's binutils.
"""

import concurrent.futures
import io
import json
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
ROOT = Path(__file__).resolve().parent.parent


def targets():
    """The configure presets of the table of targets, by name, each with its
    cacheVariables and vendor.geomean."""
    presets = json.loads((ROOT / "CMakePresets.json").read_text(encoding="utf-8"))
    return {p["name"]: (p.get("cacheVariables", {}), p.get("vendor", {}).get("geomean", {}))
            for p in presets["configurePresets"] if not p.get("hidden")}


def emulator(cache):
    """How a target's program runs here: qemu-user, on the processor the
    preset names, or directly."""
    if "GEOMEAN_QEMU" not in cache:
        return ()
    cpu = ("-cpu", cache["GEOMEAN_QEMU_CPU"]) if "GEOMEAN_QEMU_CPU" in cache else ()
    return ("qemu-" + cache["GEOMEAN_QEMU"], *cpu)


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


def licence_copyright(source):
    """LICENSE's copyright line."""
    text = (source / "LICENSE").read_text(encoding="utf-8")
    return re.search(r"^Copyright \(c\) .+$", text, re.MULTILINE)[0]


def debian_version(source):
    return output("dpkg-parsechangelog", "-l", str(source / "debian" / "changelog"),
                  "-S", "Version").strip()


def chroot_sources(chroot):
    """The apt sources of the .debs' chroot: this release's suites."""
    with tarfile.open(chroot) as archive:
        return archive.extractfile("./etc/apt/sources.list").read().decode()


def depends_tree(folder, arch, depends, sources):
    """Unpacks the packages `depends` for `arch`, and nothing else, into
    `folder`."""
    with tempfile.NamedTemporaryFile("w", suffix=".list") as listing:
        listing.write(sources)
        listing.flush()
        subprocess.run(["mmdebstrap", "--quiet", "--variant=extract", "--mode=unshare",
                        f"--architectures={arch}", "--include=" + ",".join(depends),
                        "unused", folder, listing.name],
                       capture_output=True, check=True)


def in_tree(tree, path):
    """`path` of the tree, its links followed inside the tree, as the
    program's own system would follow them."""
    at = Path(tree)
    for part in Path(path).parts[1:]:
        at = at / part
        for _ in range(40):
            if not at.is_symlink():
                break
            target = os.readlink(at)
            at = Path(tree) / target.lstrip("/") if target.startswith("/") else at.parent / target
    return at


def check_deb(check, dist, debian, arch, cache, vendor, sources):
    deb = dist / f"geomean_{debian}_{arch}.deb"
    if not check.that(deb.is_file(), f"missing: {deb}"):
        return
    for record in (".buildinfo", ".changes"):
        check.that(deb.with_suffix(record).is_file(), f"missing: {deb.with_suffix(record)}")
    tar = subprocess.run(["dpkg-deb", "--fsys-tarfile", str(deb)], capture_output=True,
                         check=True).stdout
    with tarfile.open(fileobj=io.BytesIO(tar)) as archive:
        members, bad_dirs = tar_members(archive)
    docs = "usr/share/doc/geomean/"
    check_entries(check, deb.name, members, bad_dirs, {
        "usr/bin/geomean": 0o755, "usr/share/man/man1/geomean.1.gz": 0o644,
        docs + "changelog.gz": 0o644, docs + "changelog.Debian.gz": 0o644,
        docs + "copyright": 0o644, docs + "README.md": 0o644,
        "usr/share/lintian/overrides/geomean": 0o644})
    if docs + "README.md" in members:
        readme = members[docs + "README.md"][3]
        check.that(b"@" not in readme and b"tarball" not in readme and b"apt remove" in readme,
                   f"{deb.name}: README.md is not the .deb user's README")
    if "usr/bin/geomean" not in members:
        return
    program = members["usr/bin/geomean"][3]
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / "geomean"
        path.write_bytes(program)
        interpreter = re.search(r"Requesting program interpreter: (\S+)\]",
                                output("readelf", "-W", "-l", str(path)))
        if not check.that(interpreter, f"{deb.name}: not linked dynamically"):
            return
        # The program answers in a tree of nothing but its Depends, which
        # therefore names all that it needs.
        fields = dict(re.findall(r"^(\S+): (.*)$", output("dpkg-deb", "-f", str(deb)),
                                 re.MULTILINE))
        depends = [item.split()[0] for item in fields.get("Depends", "").split(", ") if item]
        tree = Path(folder) / "tree"
        depends_tree(str(tree), arch, depends, sources)
        multiarch = output("dpkg-architecture", "-a", arch, "-qDEB_HOST_MULTIARCH").strip()
        loader = in_tree(tree, interpreter[1])
        qemu = emulator(cache)
        if qemu:
            # qemu finds the loader's libraries in the tree (-L); the loader,
            # whose cache the unpacked tree lacks, is told where they are.
            run = [*qemu, "-L", str(tree), str(loader),
                   "--library-path", f"/lib/{multiarch}:/usr/lib/{multiarch}"]
        else:
            run = [str(loader), "--library-path",
                   f"{tree}/lib/{multiarch}:{tree}/usr/lib/{multiarch}"]
        check_linux_program(check, deb.name, program, debian=True, machine=vendor["elf"],
                            emulator=run)


def check_source_package(check, dist, version, debian, folder):
    """Unpacks the source package in `folder` with the source tarball as its
    upstream tarball (dpkg-source checks the bytes against the .dsc); returns
    `folder`, which lintian and autopkgtest then take it from, or None if a
    file of it is missing."""
    dsc = dist / f"geomean_{debian}.dsc"
    for path in (dsc, dsc.with_name(f"geomean_{debian}.debian.tar.xz"),
                 dsc.with_name(f"geomean_{debian}_source.changes")):
        if not check.that(path.is_file(), f"missing: {path}"):
            return None
    for path in dist.glob(f"geomean_{debian}[._]*"):
        if path.suffix in (".dsc", ".xz") or path.name.endswith("_source.changes"):
            (folder / path.name).symlink_to(path)
    (folder / f"geomean_{version}.orig.tar.gz").symlink_to(dist / f"geomean-{version}.tar.gz")
    done = subprocess.run(["dpkg-source", "-x", dsc.name, "unpacked"], cwd=folder,
                          capture_output=True, text=True, check=False)
    # Unsigned, as every .dsc that ./release makes.
    warnings = [line for line in done.stderr.splitlines() if "warning" in line
                and "extracting unsigned source package" not in line]
    check.that(done.returncode == 0 and not warnings,
               f"{dsc.name} with {version}'s source tarball as its upstream tarball: "
               f"dpkg-source -x says {done.stdout}{done.stderr}")
    return folder


def lintian(dist, source_folder):
    """lintian over the source .changes (and so the .dsc) and every binary
    .changes (and so every .deb): what it says, beyond its word on root."""
    changes = sorted(str(path) for path in dist.glob("*.changes")
                     if not path.name.endswith("_source.changes"))
    changes += sorted(str(path) for path in source_folder.glob("*_source.changes"))
    done = subprocess.run(["lintian", "--pedantic", "-I", "-E", "--tag-display-limit", "0",
                           *changes], capture_output=True, text=True, check=False)
    said = [line for line in (done.stdout + done.stderr).splitlines()
            if line != "running with root privileges is not recommended!"]
    return "lintian", done.returncode == 0 and not said, "\n".join(said)


def blhc(source):
    """blhc over the native build's log: every compile and link had Debian's
    hardening flags."""
    log = source / "build-dist" / f"deb-{output('dpkg', '--print-architecture').strip()}.log"
    done = subprocess.run(["blhc", str(log)], capture_output=True, text=True,
                          check=False)
    return "blhc", done.returncode == 0 and not done.stdout.strip(), done.stdout + done.stderr


def autopkgtest(deb, source_folder, debian, chroot):
    done = subprocess.run(["autopkgtest", "-U", str(deb),
                           str(source_folder / f"geomean_{debian}.dsc"),
                           "--", "unshare", "-t", str(chroot)],
                          capture_output=True, text=True, check=False)
    return "autopkgtest", done.returncode == 0, done.stdout[-3000:] + done.stderr[-3000:]


def piuparts(deb, chroot):
    suite = re.search(r"^deb \S+ (\S+) ", chroot_sources(chroot), re.MULTILINE)[1]
    done = subprocess.run(["piuparts", f"--basetgz={chroot}", "--keep-sources-list",
                           "-d", suite, str(deb)],
                          capture_output=True, text=True, check=False)
    return "piuparts", done.returncode == 0, (done.stdout + done.stderr)[-3000:]


def check_tarball(check, source, dist, version, preset, cache, vendor):
    machine = cache["GEOMEAN_MACHINE"]
    build = source / f"build-{preset}"
    qemu = emulator(cache)
    tgz = dist / f"geomean-{version}-Linux-{machine}.tar.gz"
    if not check.that(tgz.is_file(), f"missing: {tgz}"):
        return
    with tarfile.open(tgz) as archive:
        members, bad_dirs = tar_members(archive, f"geomean-{version}-Linux-{machine}/")
    docs = "share/doc/geomean/"
    check_entries(check, tgz.name, members, bad_dirs, {
        "bin/geomean": 0o755, "share/man/man1/geomean.1": 0o644,
        docs + "README.md": 0o644, docs + "LICENSE": 0o644, docs + "CHANGELOG": 0o644})
    if "bin/geomean" in members:
        check_linux_program(check, tgz.name, members["bin/geomean"][3], debian=False,
                            machine=vendor["elf"], emulator=qemu)
    if machine in ("armhf", "armel") and "bin/geomean" in members:
        # As README.md says: the armhf program needs ARMv7, which an ARMv6
        # (ARM1176) is not; the armel one runs on ARMv5TE (ARM926) too.
        runs = machine == "armel"
        for cpu in ("arm1176", "arm926"):
            ok, _ = answers_on(cpu, members["bin/geomean"][3])
            check.that(ok == runs, f"{tgz.name}: the program "
                                   f"{'does not answer' if runs else 'answers'} under "
                                   f"qemu-arm -cpu {cpu}")
    for path, original in {"share/man/man1/geomean.1": build / "geomean.1",
                           docs + "README.md": build / "README.installed.md",
                           docs + "LICENSE": source / "LICENSE",
                           docs + "CHANGELOG": source / "CHANGELOG"}.items():
        if path in members:
            check.that(members[path][3] == original.read_bytes(),
                       f"{tgz.name}: {path} is not the project's")

    # As the READMEs say: unpacked in the home folder, the program runs from
    # the folder's bin/, and `man -l` there shows the manual page; with the
    # installed README's PATH line in ~/.profile, a login shell, or one that
    # runs `. ~/.profile`, runs it as `geomean`, and `man geomean` shows the
    # page.
    if not qemu and docs + "README.md" in members:
        line = re.search(r'`(PATH="\$HOME/[^`]*")`', members[docs + "README.md"][3].decode())
        if not check.that(line, f"{tgz.name}: the installed README gives no PATH line"):
            return
        with tempfile.TemporaryDirectory() as home, tarfile.open(tgz) as archive:
            archive.extractall(home)
            top = Path(home) / f"geomean-{version}-Linux-{machine}"
            (Path(home) / ".profile").write_text(line[1] + "\n", encoding="utf-8")
            env = dict(os.environ, HOME=home, MANPAGER="cat", MANWIDTH="80")
            for shell, at in ((["bin/geomean"], top),
                              (["bash", "-l", "-c", "geomean"], home),
                              (["sh", "-c", ". ~/.profile && geomean"], home)):
                done = subprocess.run(shell, cwd=at, input=DIALOGUE, env=env,
                                      capture_output=True, check=False)
                check.that((done.stdout, done.stderr, done.returncode) == (ANSWER, b"", 0),
                           f"{tgz.name}: {' '.join(shell)} wrote {done.stdout!r}, "
                           f"stderr {done.stderr!r}, status {done.returncode}")
            for shell, at in ((["man", "-l", "share/man/man1/geomean.1"], top),
                              (["sh", "-c", ". ~/.profile && man geomean"], home)):
                done = subprocess.run(shell, cwd=at, env=env, capture_output=True, check=False)
                check.that(done.returncode == 0 and b"Media geometrica" in done.stdout,
                           f"{tgz.name}: {' '.join(shell)} gave status {done.returncode}, "
                           f"stderr {done.stderr!r}")


def answers_on(cpu, program):
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / "geomean"
        path.write_bytes(program)
        path.chmod(0o755)
        return answers(["qemu-arm", "-cpu", cpu, str(path)])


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
                     if path.is_file() and path.suffix in (".deb", ".gz", ".zip", ".dsc", ".xz"))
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
    chroot = source / "build-dist" / "chroot.tar.gz"
    check = Check()
    version = cache_value(source / "build-release", "CMAKE_PROJECT_VERSION")
    debian = debian_version(source)
    table = targets()
    native = output("dpkg", "--print-architecture").strip()
    native_deb = dist / f"geomean_{debian}_{native}.deb"
    if not check.that(chroot.is_file(), f"missing: {chroot}, the chroot of the .debs' builds"):
        sys.exit("package check failed:\n  " + "\n  ".join(check.failures))
    sources = chroot_sources(chroot)
    # The tools that take a while run at once, beside the checks below.
    with concurrent.futures.ThreadPoolExecutor(8) as pool, \
            tempfile.TemporaryDirectory(prefix="geomean-source-") as unpacked:
        source_folder = check_source_package(check, dist, version, debian, Path(unpacked))
        tools = [pool.submit(blhc, source), pool.submit(piuparts, native_deb, chroot)]
        if source_folder:
            tools += [pool.submit(lintian, dist, source_folder),
                      pool.submit(autopkgtest, native_deb, source_folder, debian, chroot)]
        debs = [pool.submit(check_deb, check, dist, debian, vendor["debian"], cache, vendor,
                            sources)
                for cache, vendor in table.values() if "debian" in vendor]
        for preset, (cache, vendor) in table.items():
            if vendor.get("pack") == "tarball":
                check_tarball(check, source, dist, version, preset, cache, vendor)
        check_source_tarball(check, source, dist, version)
        check_zip(check, source, dist, version)
        check_checksums(check, dist)
        for deb in debs:
            deb.result()
        for tool in tools:
            name, ok, said = tool.result()
            check.that(ok, f"{name} says:\n    " + said.replace("\n", "\n    "))
    if check.failures:
        sys.exit("package check failed:\n  " + "\n  ".join(check.failures))
    print(f"release files of geomean {version}: the source package, the .debs, the tarballs "
          f"and the zip hold what they should; lintian, blhc, autopkgtest and piuparts pass; "
          f"SHA256SUMS holds")


if __name__ == "__main__":
    main()
