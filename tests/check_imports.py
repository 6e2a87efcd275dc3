#!/usr/bin/env python3
"""The Windows program runs with nothing installed beside it: it imports
only DLLs that every Windows has, none of the GCC or C++ run-times.

Usage: check_imports.py OBJDUMP PROGRAM.exe
"""

import re
import subprocess
import sys

SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "user32.dll", "advapi32.dll", "ntdll.dll"}


def problems(objdump, program):
    """What keeps `program` from being a 32-bit console program that needs
    only Windows' own DLLs; empty if nothing."""
    # A 32-bit objdump does not know a 64-bit PE: it fails, saying why.
    done = subprocess.run([objdump, "-p", program], capture_output=True, text=True, check=False)
    headers = done.stdout
    if done.returncode != 0 or "PE32+" in headers or "file format pei-i386" not in headers:
        why = done.stderr.strip() or headers.strip().split("\n", 1)[0]
        return [f"{program} is not a 32-bit x86 PE executable: {why}"]
    found = []
    if not re.search(r"^Subsystem\s+0+3\b", headers, re.MULTILINE):
        found.append(f"{program} is not a console program")
    imports = {name.lower() for name in re.findall(r"DLL Name:\s*(\S+)", headers)}
    foreign = imports - SYSTEM_DLLS
    if foreign:
        found.append(f"{program} needs DLLs that Windows does not have: "
                     f"{', '.join(sorted(foreign))}")
    return found


def main():
    objdump, program = sys.argv[1:3]
    found = problems(objdump, program)
    if found:
        sys.exit("\n".join(found))
    print(f"{program}: a 32-bit console program that needs only Windows' own DLLs")


if __name__ == "__main__":
    main()
