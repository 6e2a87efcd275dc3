"""The table of targets, CMakePresets.json, as the scripts read it: each
configure preset with its cacheVariables and vendor.geomean, each over its
bases' as `inherits` names them, the Debian releases that the .debs serve,
and the packages of a host that makes a release. Beside it, what every
script takes from here: the version, the release files that SHA256SUMS
lists, and the sample dialogue. Run as a program, it prints what the shell
scripts need of it, one item a line:

Usage: targets.py suites | debs | packed | others | packages [PRESET...] | host USE...
                  | version | summed FILE... | sample
  suites     the suite of each Debian release
  debs       ARCH SUITE: each .deb, and the release it is built in
  packed     PRESET PACKAGE: each preset that ./release packs, and into what
  others     the presets that ./release does not pack
  packages   the Debian packages that every preset, or each PRESET, needs
  host       the Debian packages that a host needs for each USE: release,
             second-build
  version    the version, from project() in CMakeLists.txt
  summed     of the release files FILE..., the names of those that
             SHA256SUMS lists
  sample     the sample dialogue's input, then the program's answer
"""

import json
import re
import sys
from pathlib import Path

# The dialogue that each program is tried on, and its whole answer.
SAMPLE = ("2 -3 5", "a=b=c=Media geometrica=-3.10723")
# dpkg dates the records of the builds, so no two builds give the same
# bytes: SHA256SUMS, and the second build's comparison, leave them out.
DATED = (".buildinfo", ".changes")


def summed(names):
    """Of the release files `names`, sorted, those that SHA256SUMS lists."""
    return sorted(name for name in names if name != "SHA256SUMS" and not name.endswith(DATED))


def inherited(presets, name, keys):
    """keys(preset) of the preset `name`, over those of its bases, as CMake
    merges cacheVariables: its own keys first, then each base's in the
    order that `inherits` lists them."""
    preset = presets[name]
    bases = preset.get("inherits", [])
    merged = {}
    for base in reversed([bases] if isinstance(bases, str) else bases):
        merged.update(inherited(presets, base, keys))
    merged.update(keys(preset))
    return merged


class Targets:
    def __init__(self, source):
        presets = json.loads((Path(source) / "CMakePresets.json").read_text(encoding="utf-8"))
        self.source = Path(source)
        self.releases = presets["vendor"]["geomean"]["releases"]
        self.host = presets["vendor"]["geomean"].get("host", {})
        every = {p["name"]: p for p in presets["configurePresets"]}
        self.presets = {
            name: (inherited(every, name, lambda p: p.get("cacheVariables", {})),
                   inherited(every, name, lambda p: p.get("vendor", {}).get("geomean", {})))
            for name, p in every.items() if not p.get("hidden")}

    @property
    def version(self):
        """The version, as project() in CMakeLists.txt gives it."""
        text = (self.source / "CMakeLists.txt").read_text(encoding="utf-8")
        return re.search(r"^project\(geomean VERSION (\S+)", text, re.MULTILINE)[1]

    def serves(self, arch):
        """The releases that the .deb for `arch` serves: from the oldest with
        that architecture, where it is built, on, each that has it."""
        having = [r for r in self.releases if arch in r["architectures"]]
        return [r for r in self.releases[self.releases.index(having[0]):] if r in having]

    def debs(self):
        """{preset: Debian architecture} of every target with a .deb."""
        return {name: vendor["debian"] for name, (_, vendor) in self.presets.items()
                if "debian" in vendor}

    def packed(self, package):
        """The presets whose install ./release packs as `package`, tarball or zip."""
        return [name for name, (cache, _) in self.presets.items()
                if cache.get("GEOMEAN_PACKAGE") == package]

    def tarball(self, preset, version):
        """The name of a preset's Linux tarball without .tar.gz, which is its top folder's."""
        return f"geomean-{version}-Linux-{self.presets[preset][0]['GEOMEAN_MACHINE']}"


def main(argv):
    table = Targets(Path(__file__).resolve().parent.parent)
    packed = {name: package for package in ("tarball", "zip") for name in table.packed(package)}
    if argv == ["suites"]:
        lines = [r["suite"] for r in table.releases]
    elif argv == ["debs"]:
        lines = [f"{arch} {table.serves(arch)[0]['suite']}" for arch in table.debs().values()]
    elif argv == ["packed"]:
        lines = [f"{name} {package}" for name, package in packed.items()]
    elif argv == ["others"]:
        lines = [name for name in table.presets if name not in packed]
    elif argv[:1] == ["packages"]:
        lines = sorted({package for name, (_, vendor) in table.presets.items()
                        if name in (argv[1:] or [name]) for package in vendor.get("packages", [])})
    elif argv[:1] == ["host"] and len(argv) > 1 and set(argv[1:]) <= set(table.host):
        lines = [package for use in argv[1:] for package in table.host[use]]
    elif argv == ["version"]:
        lines = [table.version]
    elif argv[:1] == ["summed"]:
        lines = summed(Path(name).name for name in argv[1:])
    elif argv == ["sample"]:
        lines = list(SAMPLE)
    else:
        sys.exit(__doc__[__doc__.index("Usage:"):].strip())
    print("\n".join(lines))


if __name__ == "__main__":
    main(sys.argv[1:])
