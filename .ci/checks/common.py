"""What both halves of the release check share: the release's files, the
runs of commands, and a program's answer to the sample dialogue."""

import re
import shutil
import subprocess
import sys
import tarfile
from pathlib import Path

NAME = ".ci/check-release"


class Skipped(str):
    """A problem that is a skip: the mirror lacks a file that a run needs."""


class NotRun(Exception):
    """A check that ran nothing: a failure, not a skip."""


def place(path, data):
    """Writes a program by a process of its own: one that this process held
    open for writing, a child forked meanwhile could not run (ETXTBSY)."""
    subprocess.run(["install", "-m", "755", "/dev/stdin", str(path)], input=data, check=True)


def output(*command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, check=True, **kwargs).stdout


def run(*command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, check=False, **kwargs)


def said(done):
    """A command's status and the end of what it said, after its lines of
    FAIL: or ERROR:, which a long clean-up could push out of the end."""
    text = done.stdout + done.stderr
    failures = re.findall(r"^.*\b(?:FAIL|ERROR):.*$", text[:-4000], re.M)
    return "\n".join([f"(status {done.returncode})"] + failures[:20] + [text[-4000:]])


def fails(what, *command, **kwargs):
    """[] where the command succeeds, else what it said."""
    done = run(*command, **kwargs)
    return [f"{what}: {said(done)}"] if done.returncode else []


class Release:
    """The release files of one folder, and what its source tarball says
    that they must be: the version and the table of targets among it."""

    def __init__(self, dist, work):
        self.dist, self.work = dist, work
        sources = [p for p in dist.glob("geomean-*.tar.gz")
                   if re.fullmatch(r"geomean-\d+\.\d+\.\d+\.tar\.gz", p.name)]
        if len(sources) != 1:
            sys.exit(f"{NAME}: {dist} holds {len(sources)} source tarballs, not one")
        self.source_tarball = sources[0]
        with tarfile.open(sources[0]) as archive:
            # The filter for archives from elsewhere, where Python has it.
            archive.extractall(work / "source", **({"filter": "data"}
                                                   if hasattr(tarfile, "data_filter") else {}))
        (self.source,) = (work / "source").iterdir()
        sys.path.insert(0, str(self.source / "tests"))
        import targets
        self.table = targets.Targets(self.source)
        self.version = self.table.version
        latest = dict(re.findall(r"^(Version|Timestamp): (.+)$", output(
            "dpkg-parsechangelog", "-l", str(self.source / "debian" / "changelog")), re.M))
        self.debian = "geomean_" + latest["Version"].split(":", 1)[-1]
        self.dated = int(latest["Timestamp"])  # dpkg's, of each .deb's program
        self.native = output("dpkg", "--print-architecture").strip()
        stamp = self.source / "source-date-epoch"  # the source's time, of each packed file
        text = stamp.read_text() if stamp.is_file() else ""
        self.stamp = int(text) if re.fullmatch(r"\d+\n", text) else None

    def expected(self):
        files = {f"geomean-{self.version}.tar.gz", f"geomean_{self.version}.orig.tar.gz",
                 "SHA256SUMS", f"geomean-{self.version}-tools.txt", f"{self.debian}.dsc",
                 f"{self.debian}.debian.tar.xz", f"{self.debian}_source.changes"}
        files |= {f"{self.debian}_{arch}{suffix}" for arch in self.table.debs().values()
                  for suffix in (".deb", ".buildinfo", ".changes")}
        return files | set(self.packed().values())

    def packed(self):
        """{preset: the archive that packs its program}"""
        files = {p: self.table.tarball(p, self.version) + ".tar.gz"
                 for p in self.table.packed("tarball")}
        return files | {p: f"geomean-{self.version}-win32.zip" for p in self.table.packed("zip")}

    def deb(self, arch):
        return self.dist / f"{self.debian}_{arch}.deb"

    def copy(self, name):
        """A new folder holding what DIR holds and nothing else."""
        return Path(shutil.copytree(self.dist, self.work / name))


def answers(command, env=None):
    """What is wrong with the program's answer to the sample dialogue: a list."""
    import targets
    question, answer = (part.encode() for part in targets.SAMPLE)
    done = subprocess.run(command, input=question, capture_output=True, timeout=120, env=env,
                          check=False)
    if (done.stdout, done.stderr, done.returncode) == (answer, b"", 0):
        return []
    return [f"{' '.join(map(str, command))} answered {done.stdout!r}, stderr {done.stderr!r}, "
            f"status {done.returncode}; expected {answer!r}"]


def on_cpus(what, cache, vendor, qemu, program):
    """What is wrong with a program run by `qemu`, a command, on the oldest
    CPU that README's row promises (GEOMEAN_QEMU_CPU); and each CPU that the
    row says it does not run on (fails_on) where it answers."""
    oldest = cache["GEOMEAN_QEMU_CPU"]
    found = [f"{what} on {oldest}: {problem}"
             for problem in answers([*qemu, "-cpu", oldest, *program])]
    return found + [f"{what}: the program answers on {cpu}, which README says it does not run on"
                    for cpu in vendor.get("fails_on", [])
                    if not answers([*qemu, "-cpu", cpu, *program])]


def elf_problems(what, program, vendor, loader=None):
    """What is wrong with a program for the machine of Debian's
    `vendor['debian']`: its ELF class, byte order and machine; stripped;
    linked with `loader`, or statically where there is none."""
    def arch(variable):
        return output("dpkg-architecture", "-a", vendor["debian"], "-q", variable).strip()
    wanted = {"Class": f"ELF{arch('DEB_HOST_ARCH_BITS')}", "Machine": vendor["elf"],
              "Data": f"2's complement, {arch('DEB_HOST_ARCH_ENDIAN')} endian"}
    header = dict(re.findall(r"^\s*(Class|Data|Machine):\s*(.+)$",
                             output("readelf", "-h", str(program)), re.M))
    found = [] if header == wanted else [f"{what}: a program of {header}, not {wanted}"]
    used = re.search(r"\[Requesting program interpreter: (.+)\]$",
                     output("readelf", "-W", "-l", str(program)), re.M)
    if (used and used[1]) != loader:
        def linked(path):
            return f"with the loader {path}" if path else "statically"
        found.append(f"{what}: a program linked {linked(used and used[1])}, not {linked(loader)}")
    if re.search(r"\s\.(symtab|debug\S*)\s", output("readelf", "-W", "-S", str(program))):
        found.append(f"{what}: not stripped")
    return found
