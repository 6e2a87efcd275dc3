#!/usr/bin/env python3
"""The documents agree with the build, each read as its readers read it:

- CHANGELOG, upstream's release notes, is a list of well-formed entries, the
  latest for the version in project();
- debian/changelog, read by dpkg-parsechangelog with no warning, has a latest
  entry whose upstream version is project()'s, whatever its Debian revision,
  NMU, stable-update or binNMU suffix;
- README.md names no version of its own, so that the version has one place
  and a new one needs no change to the README;
- README.md's table of release files names the .deb and the Linux tarball
  of each target of the table of targets (CMakePresets.json), and no other.
  For each .deb it names the Debian releases that it serves. Its `uname -m`
  paragraph names the machine of every tarball. The packages that it names
  for making a release are the table's;
- CONTRIBUTING.md's map of the release files names the same files as
  README.md's table, each made by a job that ./release runs;
- debian/tests/control tries the sample dialogue of the table of targets;
- the Debian copyright file, which must hold the licence's words itself,
  holds LICENSE's copyright line and terms.

Usage: check_documents.py SOURCE_DIR VERSION
"""

import datetime
import re
import shutil
import subprocess
import sys
from pathlib import Path

import targets


# An entry of CHANGELOG: its heading, a blank line, and items.
ENTRY = re.compile(r"geomean (\S+) \((\d{4}-\d\d-\d\d)\)\n\n((?:  \* .+\n(?:    .+\n)*)+)")
ENTRY_FORM = ("geomean VERSION (YYYY-MM-DD), a blank line, then items that begin "
              "with '  * ' and go on with lines indented by 4, and a blank line "
              "between entries")


def changelog_problems(text, version):
    """What is wrong with upstream's CHANGELOG, whose latest entry must be
    for `version`."""
    at, versions = 0, []
    while at < len(text):
        entry = ENTRY.match(text, at)
        if not entry:
            line = text[at:].split("\n", 1)[0]
            return [f"CHANGELOG: the entry at {line!r} is not of the form {ENTRY_FORM}"]
        try:
            datetime.date.fromisoformat(entry[2])
        except ValueError:
            return [f"CHANGELOG: the entry for {entry[1]} has no real date: {entry[2]}"]
        versions.append(entry[1])
        at = entry.end()
        if at < len(text):
            if text[at] != "\n":
                return [f"CHANGELOG: no blank line after the entry for {entry[1]}"]
            at += 1
    if not versions or versions[0] != version:
        return [f"CHANGELOG's latest entry is for {versions[0] if versions else 'nothing'}, "
                f"not {version}; add one at its top: {ENTRY_FORM}"]
    return []


def upstream_part(debian_version):
    """The upstream version in a Debian version: no epoch, no revision (which
    holds any NMU, stable-update or binNMU suffix)."""
    return debian_version.split(":", 1)[-1].rsplit("-", 1)[0]


def debian_changelog_problems(path, version):
    """What dpkg-parsechangelog says of debian/changelog, and whether its
    latest entry is for `version` upstream; None if dpkg-parsechangelog is
    not here to read it."""
    if shutil.which("dpkg-parsechangelog") is None:
        return None
    fix = f"run dch -v {version}-1 (from devscripts) to add an entry for it"
    done = subprocess.run(["dpkg-parsechangelog", "-l", str(path), "--all"],
                          capture_output=True, text=True, check=False)
    if done.returncode != 0 or done.stderr:
        return [f"debian/changelog: dpkg-parsechangelog says (status {done.returncode}): "
                f"{done.stderr.strip()}; mend the entry, or {fix}"]
    # With --all, the fields are still the latest entry's.
    latest = re.search(r"^Version: (\S+)$", done.stdout, re.MULTILINE)[1]
    if upstream_part(latest) != version:
        return [f"debian/changelog's latest entry is {latest}, whose upstream version is "
                f"not {version}; {fix}"]
    return []


# README.md's sentence that names the Debian revision of its file names.
REVISION_SAID = re.compile(r"`-([^`]+)` is the Debian package's revision")


def release_rows(readme):
    """README.md's table of release files: (the file names of a row, what
    the row says it is for) each."""
    table = re.search(r"^\| file \| for \| holds \|\n\|[-|]+\|\n((?:\|.*\n)+)", readme,
                      re.MULTILINE)
    return [(re.findall(r"`([^`]+)`", row.split("|")[1]), row.split("|")[2].strip())
            for row in (table[1].splitlines() if table else [])]


def release_files(readme, debs, version="VERSION"):
    """{file name: its pattern in README.md's table of release files}, with
    VERSION as `version` and ARCH as each of `debs`."""
    return {pattern.replace("VERSION", version).replace("ARCH", arch): pattern
            for patterns, _ in release_rows(readme) for pattern in patterns
            for arch in (debs if "ARCH" in pattern else ["ARCH"])}


def release_table_problems(source, readme):
    """What README.md's table of release files says otherwise than the table
    of targets of the .debs and the Linux tarballs. The Debian revision in
    a .deb's name is the release's business: any revision stands here, as
    Debian's own builds make others (the release check holds it to the
    release's)."""
    table = targets.Targets(source)
    wanted = {f"geomean_VERSION-REVISION_{arch}.deb":
              "Debian " + " and ".join(r["version"] for r in table.serves(arch)) + " on "
              for arch in table.debs().values()}
    wanted.update({table.tarball(preset, "VERSION") + ".tar.gz": None
                   for preset in table.packed("tarball")})
    rows = {re.sub(r"^geomean_VERSION-[^_]+_", "geomean_VERSION-REVISION_", name): serves
            for names, serves in release_rows(readme) for name in names
            if re.fullmatch(r"geomean_VERSION-[^_]+_[^.]+\.deb|geomean-VERSION-Linux-.+", name)}
    found = [f"README.md's table of release files has no row for {name}"
             for name in sorted(set(wanted) - set(rows))]
    found += [f"README.md's table of release files names {name}, which no target of "
              f"CMakePresets.json makes" for name in sorted(set(rows) - set(wanted))]
    for name, serves in wanted.items():
        if serves and name in rows and not rows[name].startswith(serves):
            found.append(f"README.md: {name} is for {rows[name]!r}; it serves {serves}...")
    install = re.findall(r"^sudo apt-get install ([^.\n]*)$", readme, re.MULTILINE)
    if install != [" ".join(table.host["release"])]:
        found.append(f"README.md's packages for a release are {install}, not the table's "
                     f"{' '.join(table.host['release'])}")
    uname = re.search(r"^Elsewhere, `uname -m`.*?\n\n", readme, re.MULTILINE | re.DOTALL)
    for preset in table.packed("tarball"):
        machine = table.presets[preset][0]["GEOMEAN_MACHINE"]
        if not uname or not re.search(rf"\b{re.escape(machine)}\b", uname[0]):
            found.append(f"README.md's `uname -m` paragraph does not name {machine}")
    return found


def map_problems(source, readme):
    """What CONTRIBUTING.md's map of the release files says otherwise than
    README.md's table: the same files, with REVISION as README's revision,
    ARCH each .deb's and MACHINE each tarball's. A row with ARCH is made by
    the job `deb-ARCH`, one with MACHINE by the job `PRESET`, its preset's;
    the others by `source` or the zip's preset, or at ./release's end."""
    table = targets.Targets(source)
    contributing = (source / "CONTRIBUTING.md").read_text(encoding="utf-8")
    rows = re.search(r"^\| file \| job \| where \| judged by \|\n\|[-|]+\|\n((?:\|.*\n)+)",
                     contributing, re.MULTILINE)
    if not rows:
        return ["CONTRIBUTING.md has no map of the release files (| file | job | where | judged by |)"]
    revision = REVISION_SAID.search(readme)[1]
    fill = {"ARCH": table.debs().values(), "MACHINE": [
        table.presets[p][0]["GEOMEAN_MACHINE"] for p in table.packed("tarball")]}
    mapped, found = set(), []
    for row in rows[1].splitlines():
        names, job = (re.findall(r"`([^`]+)`", cell) for cell in row.split("|")[1:3])
        for name in names:
            word = next((word for word in fill if word in name), None)
            mapped |= {name.replace("REVISION", revision).replace(word, value) if word
                       else name.replace("REVISION", revision) for value in fill.get(word, [None])}
            wanted = ({"deb-ARCH"} if word == "ARCH" else {"PRESET"} if word else
                      {"source", "./release", ".ci/tools-record"} | set(table.packed("zip")))
            found += [f"CONTRIBUTING.md's map: {name} is made by `{j}`, which is not one of "
                      f"{sorted(wanted)}" for j in job if j not in wanted]
    named = set(release_files(readme, table.debs().values()))
    return found + [f"CONTRIBUTING.md's map names {name}, which README.md's table does not"
                    for name in sorted(mapped - named)] + [
        f"CONTRIBUTING.md's map has no row for {name}, which README.md's table names"
        for name in sorted(named - mapped)]


def sample_problems(source):
    """debian/tests/control's own try of the sample dialogue is the table's."""
    question, answer = targets.SAMPLE
    wanted = f"""Test-Command: test "$(printf '{question}' | geomean)" = "{answer}"\n"""
    if wanted in (source / "debian" / "tests" / "control").read_text(encoding="utf-8"):
        return []
    return [f"debian/tests/control has no {wanted.strip()!r}, the table's sample dialogue"]


def problems(source, version):
    found = changelog_problems((source / "CHANGELOG").read_text(encoding="utf-8"), version)
    debian = debian_changelog_problems(source / "debian" / "changelog", version)
    if debian is None:
        print("no dpkg-parsechangelog here (package dpkg-dev): debian/changelog is not checked")
    else:
        found += debian
    readme = (source / "README.md").read_text(encoding="utf-8")
    for name in sorted(set(re.findall(r"geomean[-_]\d+\.\d+\.\d+", readme))):
        found.append(f"README.md names {name}; it names release files with VERSION, "
                     f"so that the version has one place")
    found += release_table_problems(source, readme) + map_problems(source, readme)
    found += sample_problems(source)
    licence = (source / "LICENSE").read_text(encoding="utf-8")
    holder = re.search(r"^Copyright \(c\) (.+)$", licence, re.MULTILINE)[1]
    terms = licence.split(f"Copyright (c) {holder}\n\n", 1)[1].strip()
    dep5 = (source / "debian" / "copyright").read_text(encoding="utf-8")
    stanza = re.search(r"^Copyright: (.+)\nLicense: Expat\n((?: .+\n)+)", dep5, re.MULTILINE)
    if not stanza or stanza[1] != holder:
        found.append(f"debian/copyright does not give LICENSE's holder, {holder!r}, "
                     f"under the Expat licence")
    elif "\n".join(line[1:] if line != " ." else "" for line in
                   stanza[2].splitlines()) != terms:
        found.append("debian/copyright's Expat terms are not LICENSE's")
    return found


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__[__doc__.index("Usage:"):].strip())
    found = problems(Path(argv[0]), argv[1])
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
