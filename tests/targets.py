"""The table of targets, CMakePresets.json, as the checks read it: each
configure preset with its cacheVariables and vendor.geomean, and the Debian
releases that the .debs serve."""

import json
from pathlib import Path


class Targets:
    def __init__(self, source):
        presets = json.loads((Path(source) / "CMakePresets.json").read_text(encoding="utf-8"))
        self.releases = presets["vendor"]["geomean"]["releases"]
        self.presets = {p["name"]: (p.get("cacheVariables", {}),
                                    p.get("vendor", {}).get("geomean", {}))
                        for p in presets["configurePresets"] if not p.get("hidden")}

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
        """The name of a preset's Linux tarball, which is also its top folder's, with .tar.gz."""
        return f"geomean-{version}-Linux-{self.presets[preset][0]['GEOMEAN_MACHINE']}"
