"""The content half of the release check: what a user can run on the files
as downloaded, with no root, network or chroot."""

import calendar
import functools
import hashlib
import http.server
import io
import re
import stat
import subprocess
import tarfile
import tempfile
import threading
import zipfile
from pathlib import Path

from checks.common import elf_problems, fails, on_cpus, output, place, run, said, answers

MINGW = "i686-w64-mingw32-"
# What a .deb's control archive may hold beyond control and md5sums, from debian/.
MAINTAINER_SCRIPTS = ("preinst", "postinst", "prerm", "postrm", "config", "templates", "triggers")


def archive_files(path, top, wanted, program=None, stamp=None):
    """{path under `top`: data} of a tarball's or zip's files, and what is
    wrong with them unless they are `wanted`. Each member is root's, as far
    as the format keeps owners, and of the time `stamp` (a zip's to its two
    seconds). Folders and `program` are 0755, the other files 0644; with no
    `program`, each file may be either."""
    if path.suffix == ".zip":
        with zipfile.ZipFile(path) as archive:
            entries = [(i.filename.rstrip("/"), None if i.is_dir() else archive.read(i),
                        i.external_attr >> 16, None, calendar.timegm(i.date_time + (0, 0, 0)))
                       for i in archive.infolist()]
        links = [name for name, _, mode, *_ in entries if stat.S_ISLNK(mode)]
    else:
        with tarfile.open(path) as archive:
            entries = [(i.name, archive.extractfile(i).read() if i.isfile() else None, i.mode,
                        (i.uid, i.gid, i.uname, i.gname), i.mtime) for i in archive.getmembers()]
            links = [i.name for i in archive.getmembers() if not (i.isfile() or i.isdir())]
    found = [f"{path.name}: {name} lies outside {top}/" for name, *_ in entries
             if not (name + "/").startswith(top + "/")]
    found += [f"{path.name}: {name} is neither a file nor a folder" for name in links]
    for name, data, mode, owner, time in entries:
        modes = ({0o755} if data is None or name == f"{top}/{program}" else
                 {0o644} if program else {0o644, 0o755})
        if stat.S_IMODE(mode) not in modes:
            found.append(f"{path.name}: {name} has mode {stat.S_IMODE(mode):04o}, not "
                         + " or ".join(f"{m:04o}" for m in sorted(modes)))
        if owner not in (None, (0, 0, "", ""), (0, 0, "root", "root")):
            found.append(f"{path.name}: {name} is owned by {owner}, not by root")
        if stamp is not None and abs(time - stamp) > (1 if owner is None else 0):
            found.append(f"{path.name}: {name} has the time {time}, not the source's {stamp}")
    files = {name[len(top) + 1:]: data for name, data, *_ in entries
             if data is not None and name.startswith(top + "/")}
    if wanted is not None and set(files) != set(wanted):
        found.append(f"{path.name}: holds {sorted(files)}, not {sorted(wanted)}")
    return files, found


def check_files(release):
    held = {p.name for p in release.dist.iterdir()}
    expected = release.expected()
    return ([f"missing: {name}" for name in sorted(expected - held)]
            + [f"not a release file: {name}" for name in sorted(held - expected)])


def check_readme_table(release):
    """README.md's table of release files against DIR, with VERSION and
    ARCH filled in: so its Debian file names carry the release's revision."""
    import check_documents
    readme = (release.source / "README.md").read_text(encoding="utf-8")
    named = check_documents.release_files(readme, release.table.debs().values(), release.version)
    if not named:
        return ["README.md has no table of release files (| file | for | holds |)"]
    held = {p.name for p in release.dist.iterdir()}
    found = [f"README.md's row `{named[name]}` names {name}, which the release does not hold"
             for name in sorted(set(named) - held)]
    found += [f"README.md's table of release files has no row for {name}"
              for name in sorted(held - set(named))]
    revision = release.debian.rsplit("-", 1)[1]
    return found + [f"README.md says that the Debian revision is {said}; the release made "
                    f"{revision}" for said in check_documents.REVISION_SAID.findall(readme) if said != revision]


def check_checksums(release):
    import targets
    sums = release.dist / "SHA256SUMS"
    listed = sorted(line.split("  ", 1)[1] for line in sums.read_text().splitlines())
    shipped = targets.summed(p.name for p in release.dist.iterdir())
    found = [] if listed == shipped else [f"SHA256SUMS lists {listed}, not {shipped}"]
    return found + fails("sha256sum -c", "sha256sum", "--strict", "-c", "SHA256SUMS",
                         cwd=release.dist)


def check_tools_record(release):
    """The record of the tools, as dpkg's .buildinfo of the files built in
    the packing chroot: it lists them (check_records holds their checksums),
    names the packages of each one's tools, and holds no date or build
    path."""
    import targets
    name = f"geomean-{release.version}-tools.txt"
    text = (release.dist / name).read_text()
    sums = re.search(r"^Checksums-Sha256:\n((?: .*\n)+)", text, re.M)
    listed = {line.split()[-1] for line in (sums[1].splitlines() if sums else [])}
    # What SHA256SUMS lists but the .debs, which their own records name.
    built = {file for file in targets.summed(release.expected())
             if not file.endswith(".deb")} - {name}
    found = [] if listed == built else [f"{name} lists {sorted(listed)}, not {sorted(built)}"]
    built_on = re.search(r"^Build-Architecture: (\S+)$", text, re.M)
    if not built_on:
        return found + [f"{name} names no Build-Architecture"]
    installed = re.search(r"^Installed-Build-Depends:\n((?: .*\n)+)", text, re.M)
    packages = re.findall(r"^ (\S+) \(= [^)\s]+\),?$", installed[1] if installed else "", re.M)
    found += [f"{name} names no {what} of {file} ({pattern}), at a version"
              for preset, file in release.packed().items()
              for what, pattern in tools(release, preset, built_on[1]).items()
              if not any(re.fullmatch(pattern, package) for package in packages)]
    found += [f"{name} has a {field}, which a rebuild need not give" for field in
              re.findall(r"^(Build-Date|Build-Path):", text, re.M)]
    return found


def tools(release, preset, built_on):
    """{what: a pattern of its package's name} of the compiler, binutils and
    C and C++ libraries that make a packed program on Debian's `built_on`."""
    if release.table.presets[preset][0]["GEOMEAN_PACKAGE"] == "zip":
        return {"compiler and C++ library": r"g\+\+-mingw-w64-i686-\w+",
                "binutils": "binutils-mingw-w64-i686", "C library": "mingw-w64-i686-dev"}
    arch = release.table.presets[preset][1]["debian"]
    triplet = output("dpkg-architecture", "-a", arch, "-q", "DEB_HOST_GNU_TYPE").strip()
    cross = "" if arch == built_on else f"-{arch}-cross"
    return {"compiler": r"g\+\+-\d+" + (f"-{re.escape(triplet)}" if cross else ""),
            "binutils": f"binutils-{triplet.replace('_', '-')}", "C library": f"libc6-dev{cross}",
            "C++ library": rf"libstdc\+\+-\d+-dev{re.escape(cross)}"}


def check_source_package(release):
    """dget -u fetches the source package among the release files alone,
    over HTTP, and dpkg-source unpacks it with no warning but that it is
    unsigned, as every .dsc that ./release makes."""
    dsc = f"{release.debian}.dsc"
    quiet = type("Quiet", (http.server.SimpleHTTPRequestHandler,), {"log_message": lambda *_: None})
    handler = functools.partial(quiet, directory=str(release.dist))
    with http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler) as server:
        threading.Thread(target=server.serve_forever, daemon=True).start()
        fetched = release.work / "dget"
        fetched.mkdir()
        url = f"http://127.0.0.1:{server.server_address[1]}/{dsc}"
        done = run("dget", "-u", url, cwd=fetched)
        server.shutdown()
    warned = [line for line in (done.stdout + done.stderr).splitlines()
              if "warning" in line and "extracting unsigned source package" not in line]
    if done.returncode or warned or not (fetched / f"geomean-{release.version}").is_dir():
        return [f"dget -u {url}: {said(done)}"]
    return []


def check_records(release):
    """Each .dsc, .changes and .buildinfo, and the tools' record, against
    the files that it lists, by size and every checksum, as dscverify holds
    them; none is signed."""
    records = sorted(p.name for p in release.dist.iterdir()
                     if p.suffix in (".dsc", ".changes", ".buildinfo"))
    return [problem for record in records + [f"geomean-{release.version}-tools.txt"]
            for problem in fails(record, "dscverify", "--no-conf", "-u", record,
                                 cwd=release.dist)]


def check_source_tarball(release):
    """Its files, and its documents, by CTest's own check of them."""
    import check_documents
    name = release.source_tarball.name
    files, found = archive_files(release.source_tarball, f"geomean-{release.version}", None,
                                 stamp=release.stamp)
    found += [f"{name}: {problem}" for problem in
              check_documents.problems(release.source, release.version)]
    if release.stamp is None:
        found.append(f"{name}: no source-date-epoch stamp of the source's time")
    # git tells what the tarball's .gitignore names, as ./release asks it.
    scratch = release.work / "gitignore"
    subprocess.run(["git", "init", "-q", str(scratch)], check=True)
    (scratch / ".gitignore").write_bytes(files.get(".gitignore", b""))
    ignored = run("git", "-c", "core.excludesFile=/dev/null", "-C", str(scratch),
                  "check-ignore", "--no-index", "--stdin", "-z", input="\0".join(files))
    if ignored.returncode not in (0, 1):
        found.append(f"git check-ignore: {said(ignored)}")
    found += [f"{name}: holds {path}, which .gitignore names"
              for path in filter(None, ignored.stdout.split("\0"))]
    orig = release.dist / f"geomean_{release.version}.orig.tar.gz"
    if orig.read_bytes() != release.source_tarball.read_bytes():
        found.append(f"{orig.name} is not {name}")
    return found


def check_tarball(release, preset):
    """A tarball's files, and its program: for its machine, static,
    stripped, and answering."""
    cache, vendor = release.table.presets[preset]
    top = release.table.tarball(preset, release.version)
    docs = "share/doc/geomean/"
    files, found = archive_files(release.dist / f"{top}.tar.gz", top, [
        "bin/geomean", "share/man/man1/geomean.1", docs + "README.md", docs + "LICENSE",
        docs + "CHANGELOG"], "bin/geomean", release.stamp)
    for path in ("LICENSE", "CHANGELOG"):
        if files.get(docs + path) != (release.source / path).read_bytes():
            found.append(f"{top}: {docs}{path} is not the source's {path}")
    if f'PATH="$HOME/{top}/bin:$PATH"' not in files.get(docs + "README.md", b"").decode():
        found.append(f"{top}: its README gives no PATH line for {top}/bin")
    if "bin/geomean" not in files:
        return found
    with tempfile.TemporaryDirectory() as folder:
        program = Path(folder) / "geomean"
        place(program, files["bin/geomean"])
        qemu = ["qemu-" + cache["GEOMEAN_QEMU"]]
        return found + elf_problems(top, program, vendor) + on_cpus(top, cache, vendor, qemu,
                                                                     [str(program)])


def check_zip(release):
    top = f"geomean-{release.version}-win32"
    files, found = archive_files(release.dist / f"{top}.zip", top, [
        "geomean.exe", "README.txt", "LICENSE.txt", "CHANGELOG.txt"], "geomean.exe",
        release.stamp)
    for path in ("LICENSE", "CHANGELOG"):
        text = (release.source / path).read_bytes().replace(b"\n", b"\r\n")
        if files.get(path + ".txt") != text:
            found.append(f"{top}.zip: {path}.txt is not the source's {path} with Windows line ends")
    # The oldest Windows that README's row names, as the exe's header must.
    windows = release.table.presets[release.table.packed("zip")[0]][0]["GEOMEAN_WINDOWS"]
    import check_imports
    import check_readme_txt
    import wine
    found += [f"{top}.zip: README.txt: {problem}" for problem in
              check_readme_txt.problems(files.get("README.txt", b""), release.version)]
    if "geomean.exe" not in files:
        return found
    with tempfile.TemporaryDirectory() as folder:
        exe = Path(folder) / "geomean.exe"
        exe.write_bytes(files["geomean.exe"])
        headers = [f"{top}.zip: {problem.replace(str(exe), 'geomean.exe')}"
                   for problem in check_imports.problems(MINGW + "objdump", str(exe), windows)]
        if any("not a 32-bit x86 PE" in problem for problem in headers):
            return found + headers  # which MinGW's 32-bit tools cannot read further
        if "no symbols" not in output(MINGW + "objdump", "-t", str(exe)):
            headers.append("geomean.exe is not stripped")
        resource = output(MINGW + "windres", "-i", str(exe), "-O", "rc")
        strings = dict(re.findall(r'VALUE "(\w+)", "([^"]*)"', resource))
        numbers = ", ".join(release.version.split(".") + ["0"])
        if (strings.get("ProductVersion"), strings.get("FileVersion")) != (release.version,) * 2 \
                or f"FILEVERSION {numbers}" not in resource:
            headers.append(f"geomean.exe's version resource is not {release.version}")
        manifest = re.search(r"^1 24 .*\nBEGIN\n((?:  \".*\"\n)+)END$", resource, re.M)
        if not manifest or 'level=""asInvoker""' not in manifest[1]:
            headers.append("geomean.exe has no manifest that asks for no elevation")
        prefix = Path(folder) / "wineprefix"
        env = wine.start(prefix)
        try:
            return found + headers + answers(["wine", str(exe)], env)
        finally:
            wine.stop(prefix)


def deb_members(deb, part):
    """{path: (data, time)} of the files of a .deb's data (--fsys-tarfile) or
    control (--ctrl-tarfile) archive, and what is wrong with its other members."""
    tar = subprocess.run(["dpkg-deb", part, str(deb)], capture_output=True, check=True).stdout
    with tarfile.open(fileobj=io.BytesIO(tar)) as archive:
        members = archive.getmembers()
        return ({i.name.removeprefix("./"): (archive.extractfile(i).read(), i.mtime)
                 for i in members if i.isfile()},
                [f"{deb.name}: {i.name} is neither a file nor a folder"
                 for i in members if not (i.isfile() or i.isdir())])


def check_deb(release, preset):
    """A .deb's files, and its program: for its machine, stripped, and linked
    with its machine's loader. Its control archive holds control, the md5sums
    of its files, and a maintainer script only where debian/ has one. The
    program has debian/changelog's time, as dpkg gives it. What runs it is
    the trees' business."""
    vendor = release.table.presets[preset][1]
    deb = release.deb(vendor["debian"])
    (files, found), (control, others) = (deb_members(deb, part)
                                         for part in ("--fsys-tarfile", "--ctrl-tarfile"))
    scripts = {name for name in MAINTAINER_SCRIPTS for file in (name, f"geomean.{name}")
               if (release.source / "debian" / file).exists()}
    if set(control) != {"control", "md5sums"} | scripts:
        others.append(f"{deb.name}: its control archive holds {sorted(control)}, not "
                      f"{sorted({'control', 'md5sums'} | scripts)}")
    sums = dict(line.split("  ", 1)[::-1]
                for line in control.get("md5sums", (b"",))[0].decode().splitlines())
    if sums != {path: hashlib.md5(data).hexdigest() for path, (data, _) in files.items()}:
        others.append(f"{deb.name}: its md5sums are not those of its files")
    docs = "usr/share/doc/geomean/"
    wanted = {"usr/bin/geomean", "usr/share/man/man1/geomean.1.gz", docs + "changelog.gz",
              docs + "changelog.Debian.gz", docs + "copyright", docs + "README.md"}
    found += others + ([] if set(files) == wanted else [f"{deb.name}: holds {sorted(files)}, not "
                                                        f"{sorted(wanted)}"])
    if files.get("usr/bin/geomean", (b"", release.dated))[1] != release.dated:
        found.append(f"{deb.name}: usr/bin/geomean has not debian/changelog's time, "
                     f"{release.dated}")
    if b"sudo apt remove geomean" not in files.get(docs + "README.md", (b"",))[0]:
        found.append(f"{deb.name}: {docs}README.md is not the .deb user's README")
    if "usr/bin/geomean" in files:
        with tempfile.TemporaryDirectory() as folder:
            program = Path(folder) / "geomean"
            program.write_bytes(files["usr/bin/geomean"][0])
            found += elf_problems(deb.name, program, vendor, vendor["loader"])
    return found


def checks(release):
    """{name: (check, arguments...)} of the content half."""
    checks = {f".deb of {preset}": (check_deb, release, preset) for preset in release.table.debs()}
    checks.update({f"tarball of {p}": (check_tarball, release, p)
                   for p in release.table.packed("tarball")})
    if release.table.packed("zip"):
        checks["zip"] = (check_zip, release)
    checks.update({"SHA256SUMS": (check_checksums, release),
                   "tools' record": (check_tools_record, release),
                   "README's table of release files": (check_readme_table, release),
                   "source package": (check_source_package, release),
                   "the records of the builds": (check_records, release),
                   "source tarball": (check_source_tarball, release)})
    return checks
