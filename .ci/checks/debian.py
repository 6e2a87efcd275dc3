"""The Debian half of the release check: sbuild, lintian, autopkgtest,
piuparts and the .debs' trees, in chroots from Debian's mirror."""

import os
import re
import shlex
import shutil
import subprocess
import sys
from pathlib import Path

from checks.common import NotRun, Skipped, fails, on_cpus, output, place, run, said

# Debian 13's apt leaves debconf's temporary folder behind after any
# install, which Debian 12's piuparts does not yet know to leave out.
PIUPARTS_IGNORE = "--ignore=/var/cache/debconf/tmp.ci/"
# lintian's word for a first revision that closes no ITP bug, which needs
# a public home first (CONTRIBUTING.md).
LINTIAN_SUPPRESSED = "initial-upload-closes-no-bugs"


def tree_run(release, preset, deb, suite, root, suites=False):
    """What is wrong with a .deb's program run in a tree of its Depends from
    `suite`, as apt resolves them, made at `root`: a list, or Skipped where
    the mirror lacks a file that its index names. The tree is the program's
    root, so nothing of this machine's stands in for a missing Depends. A
    static qemu-user runs inside it, on the CPUs of on_cpus; with `suites`,
    every suite on the oldest."""
    cache, vendor = release.table.presets[preset]
    # apt in the tree takes the .deb by its name, and by the same path as
    # here, which must not begin with the tree's.
    copy = root.parent / f"deb-for-{root.name}" / deb.name
    copy.parent.mkdir()
    shutil.copy(deb, copy)
    copy.chmod(0o644)
    # Laid out with merged /usr, as Debian installs it.
    done = run("mmdebstrap", "--variant=extract", "--mode=unshare",
               "--hook-dir=/usr/share/mmdebstrap/hooks/merged-usr",
               f'--setup-hook=mkdir -p "$1{copy.parent}" && cp "{copy}" "$1{copy}"',
               f"--architectures={vendor['debian']}", f"--include={copy}",
               suite, str(root), f"deb {release.mirror} {suite} main")
    missing = re.search(r"^E: Failed to fetch (\S+)\s+404", said(done), re.M)
    if missing:
        return Skipped(f"{deb.name} in {suite}: the mirror lacks {missing[1]}, which its "
                       f"index names")
    if done.returncode:  # apt's lines of unmet Depends, where it has some
        unmet = re.findall(r"^ \S+ : (?:Pre-)?Depends: .+$", said(done), re.M)
        return [f"{deb.name}: the tree of its Depends in {suite}: {'; '.join(unmet) or said(done)}"]
    qemu = shutil.which(f"qemu-{cache['GEOMEAN_QEMU']}-static")
    if not qemu:
        return [f"no qemu-{cache['GEOMEAN_QEMU']}-static here (package qemu-user-static)"]
    place(root / "qemu", Path(qemu).read_bytes())
    # The tree's path here leads to its root inside it too: so the suites
    # find the .deb's README beside its program, where they look.
    (root / root.relative_to("/")).parent.mkdir(parents=True, exist_ok=True)
    (root / root.relative_to("/")).symlink_to("/")
    qemu = ["unshare", "--map-root-user", f"--root={root}", "/qemu"]
    found = on_cpus(f"{deb.name} in {suite}", cache, vendor, qemu, ["/usr/bin/geomean"])
    # 100 random inputs a test: CTest tried 250 on the tarball's, of the same source.
    env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1", GEOMEAN_RANDOM_RUNS="100")
    for test in sorted((release.source / "tests").glob("test_*.py")) if suites else []:
        done = run(sys.executable, str(test), "--", *qemu, "-cpu", cache["GEOMEAN_QEMU_CPU"],
                   f"{root}/usr/bin/geomean", env=env)
        if done.returncode:  # 77 too: every case skipped, which CTest fails in CI
            found.append(f"{deb.name} in {suite}: {test.name} failed: {said(done)}")
    return found


def ran(what, runs):
    """Of the runs in each release's tree, {suite: problems or Skipped}:
    those that ran, and the skips. A skip counts only beside a run in
    another release's tree; where none ran, the check fails (NotRun)."""
    done = {suite: got for suite, got in runs.items() if not isinstance(got, Skipped)}
    skips = [got for got in runs.values() if isinstance(got, Skipped)]
    if not done:
        raise NotRun(f"{what} ran in no release's tree: " + "; ".join(skips))
    return done, skips


def control_problems(what, runs):
    """The first run of the .deb without libstdc++6 that ran must fail for
    want of libstdc++.so.6; and the skips."""
    done, skips = ran(what, runs)
    suite, found = next(iter(done.items()))
    if any("libstdc++.so.6" in problem for problem in found):
        return skips
    return [f"{what} did not fail for want of libstdc++.so.6 in {suite}: {found}"] + skips


def check_trees(release, preset):
    """A .deb's trees. The first that the mirror serves whole runs every
    suite too, where none ran on the program: but on the native .deb, which
    is built with its suites and tested by autopkgtest."""
    arch = release.table.presets[preset][1]["debian"]
    runs = {}
    for suite in (r["suite"] for r in release.table.serves(arch)):
        first = arch != release.native and all(isinstance(got, Skipped) for got in runs.values())
        runs[suite] = tree_run(release, preset, release.deb(arch), suite,
                               release.work / f"deb-{arch}-{suite}", first)
    done, skips = ran(release.deb(arch).name, runs)
    return [problem for got in done.values() for problem in got] + skips


def check_tree_run(release, preset):
    """The tree's run, shown failing on the .deb rebuilt without libstdc++6,
    in the first release whose mirror holds the whole tree."""
    arch = release.table.presets[preset][1]["debian"]
    folder = release.work / f"no-libstdc++-{arch}"
    folder.mkdir()
    subprocess.run(["dpkg-deb", "-R", str(release.deb(arch)), str(folder / "unpacked")],
                   check=True)
    control = folder / "unpacked" / "DEBIAN" / "control"
    text = control.read_text()
    dropped = re.sub(r", libstdc\+\+6 \([^)]*\)|libstdc\+\+6 \([^)]*\), ", "", text)
    if dropped == text:
        return [f"the {arch} .deb's Depends names no libstdc++6 to leave out"]
    control.write_text(dropped)
    deb = folder / release.deb(arch).name
    subprocess.run(["dpkg-deb", "--root-owner-group", "-b", str(folder / "unpacked"), str(deb)],
                   check=True, capture_output=True)
    runs = {}
    for suite in (r["suite"] for r in release.table.serves(arch)):
        runs[suite] = tree_run(release, preset, deb, suite, folder / suite)
        if not isinstance(runs[suite], Skipped):
            break
    return control_problems(f"{deb.name} without libstdc++6 in its Depends", runs)


def check_build(release, chroot, suite):
    """The source package built natively with every suite, as ./release
    builds its .debs, blhc's verdict on its log among it."""
    return fails(f"sbuild in {suite}", str(release.source / ".ci" / "sbuild"), str(chroot),
                 f"{release.debian}.dsc", "-d", suite, cwd=release.copy("sbuild"))


def check_lintian(release, chroot, suite):
    """lintian in its chroot, which mmdebstrap unpacks and throws away. tar
    and cp copy in, and name their own faults: mmdebstrap's hooks did not."""
    folder = release.copy("lintian")
    report, status = release.work / "lintian.out", release.work / "lintian.status"
    changes = " ".join(sorted(p.name for p in folder.glob("*.changes")))
    lintian = (f"lintian --pedantic -I -E --tag-display-limit 0 --suppress-tags "
               f"{LINTIAN_SUPPRESSED} {changes}")
    done = run("mmdebstrap", "--variant=custom", "--skip=update",
               f'--setup-hook=tar --numeric-owner -C "$1" -xf {shlex.quote(str(chroot))}', suite,
               "/dev/null", f"deb {release.mirror} {suite} main",
               f'--customize-hook=cp -a {shlex.quote(str(folder))} "$1/release"',
               f'--customize-hook=chroot "$1" setpriv --reuid=nobody --regid=nogroup '
               f'--clear-groups env HOME=/tmp sh -c "cd /release && {lintian}" >{report} 2>&1; '
               f'echo $? >{status}')
    if done.returncode or not status.is_file():
        room = re.findall(r"^(?:MemAvailable|oom_kill).*$", Path("/proc/meminfo").read_text()
                          + Path("/proc/vmstat").read_text(), re.M)
        room += output("df", "-h", "--output=avail,target", release.work,
                       chroot.parent).splitlines()[1:]
        return [f"the chroot of {suite} for lintian: {said(done)}\nroom left: {'; '.join(room)}"]
    if status.read_text().strip() != "0" or report.read_text().strip():
        return [f"lintian of {suite} says (status {status.read_text().strip()}):\n"
                f"{report.read_text()}"]
    return []


def check_autopkgtest(release, chroot, suite):
    """autopkgtest, with the name server that the chroot lacks."""
    return fails(f"autopkgtest in {suite}", "autopkgtest", "-U",
                 str(release.deb(release.native)), str(release.dist / f"{release.debian}.dsc"),
                 "--copy=/etc/resolv.conf:/etc/resolv.conf", "--", "unshare", "-t", str(chroot))


def check_piuparts(release, chroot, suites):
    """piuparts in a minimal system of the first of `suites`, `chroot`,
    upgraded to each of the others with the package installed. It takes the
    .deb from a local archive, as apt takes Debian's."""
    deb = release.deb(release.native)
    work = release.work / f"piuparts-{suites[0]}-{suites[-1]}"
    archive, base = work / "archive", work / "base"
    archive.mkdir(parents=True)
    base.mkdir()
    shutil.copy(deb, archive)
    (archive / "Packages").write_text(output("dpkg-scanpackages", ".", cwd=archive))
    subprocess.run(["tar", "-xf", str(chroot), "-C", str(base), "--numeric-owner"], check=True)
    return fails(f"piuparts in {' to '.join(suites)}", "piuparts", f"--existing-chroot={base}",
                 *[option for suite in suites for option in ("-d", suite)],
                 "-m", f"{release.mirror} main", PIUPARTS_IGNORE, "--bindmount", str(archive),
                 "--extra-repo", f"deb [trusted=yes] file://{archive} ./", str(deb))


def chroots(release):
    """{(kind, suite): path} of the chroots that the source's `./release
    --chroots` makes into GEOMEAN_CHROOTS, or into a folder of the check's,
    as their layout file names them; and the mirror, which it names too."""
    given = os.environ.get("GEOMEAN_CHROOTS")
    folder = Path(given).resolve() if given else release.work / "chroots"
    subprocess.run([str(release.source / "release"), "--chroots", str(folder)], check=True,
                   stdout=subprocess.DEVNULL)
    layout = {(kind, suite): value for kind, suite, value in
              (line.split() for line in (folder / "layout").read_text().splitlines())}
    release.mirror = layout[("mirror", "main")]
    return {key: folder / value for key, value in layout.items() if key[0] != "mirror"}


def checks(release):
    """{name: (check, arguments...)} of the Debian half, the long ones first.
    lintian's release builds the source package too."""
    chroot = chroots(release)
    (last,) = [suite for kind, suite in chroot if kind == "lintian"]
    serving = [r["suite"] for r in release.table.serves(release.native)]
    checks = {"sbuild and blhc": (check_build, release, chroot[("build", last)], last),
              "lintian": (check_lintian, release, chroot[("lintian", last)], last),
              f"piuparts in {' to '.join(serving)}":
              (check_piuparts, release, chroot[("minbase", serving[0])], serving)}
    checks.update({f"autopkgtest in {suite}": (check_autopkgtest, release, chroot[("build", suite)],
                                               suite)
                   for suite in serving})
    # The upgrade ends by removing and purging the package in the last
    # release, where autopkgtest installs it afresh.
    checks.update({f"piuparts in {suite}":
                   (check_piuparts, release, chroot[("minbase", suite)], [suite])
                   for suite in serving[:-1]})
    checks.update({f"the trees of {p}": (check_trees, release, p) for p in release.table.debs()})
    # The control, on a .deb whose trees run no suite of their own.
    foreign = next(p for p, arch in release.table.debs().items() if arch != release.native)
    checks[f"the tree's run of {foreign} without libstdc++6"] = (check_tree_run, release, foreign)
    return checks
