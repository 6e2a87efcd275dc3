#!/usr/bin/env python3
"""The Windows program runs with nothing installed beside it: it imports
only DLLs that every Windows has, none of the GCC or C++ run-times. With
WINDOWS, its header names that version, MAJOR.MINOR, as the oldest Windows
that it starts on, both as the OS and as the subsystem version.

Usage: check_imports.py OBJDUMP PROGRAM.exe [WINDOWS]
"""

import re
import subprocess
import sys

SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "user32.dll", "advapi32.dll", "ntdll.dll"}


def problems(objdump, program, windows=None):
    """What keeps `program` from being a 32-bit console program that needs
    only Windows' own DLLs, and whose header names `windows`; empty if
    nothing."""
    # A 32-bit objdump does not know a 64-bit PE: it fails, saying why.
    done = subprocess.run([objdump, "-p", program], capture_output=True, text=True, check=False)
    headers = done.stdout
    if done.returncode != 0 or "PE32+" in headers or "file format pei-i386" not in headers:
        why = done.stderr.strip() or headers.strip().split("\n", 1)[0]
        return [f"{program} is not a 32-bit x86 PE executable: {why}"]
    found = []
    if not re.search(r"^Subsystem\s+0+3\b", headers, re.MULTILINE):
        found.append(f"{program} is not a console program")
    fields = dict(re.findall(r"^((?:Major|Minor)(?:OSystem|Subsystem)Version)\s+(\d+)$", headers,
                             re.MULTILINE))
    for kind, what in (("OSystem", "OS"), ("Subsystem", "subsystem")) if windows else ():
        named = f"{fields.get(f'Major{kind}Version')}.{fields.get(f'Minor{kind}Version')}"
        if named != windows:
            found.append(f"{program}'s header names Windows {named} as its {what} version, "
                         f"not {windows}")
    imports = {name.lower() for name in re.findall(r"DLL Name:\s*(\S+)", headers)}
    foreign = imports - SYSTEM_DLLS
    if foreign:
        found.append(f"{program} needs DLLs that Windows does not have: "
                     f"{', '.join(sorted(foreign))}")
    return found


def main():
    found = problems(*sys.argv[1:4])
    if found:
        sys.exit("\n".join(found))
    print(f"{sys.argv[2]}: a 32-bit console program that needs only Windows' own DLLs")


if __name__ == "__main__":
    main()
