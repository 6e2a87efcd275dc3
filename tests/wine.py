#!/usr/bin/env python3
"""The one home of how the Windows program is run under wine: the
environment, and the start and end of a wine session.

No debug chatter on standard error, and the mono and gecko installers are
never wanted. Nor are wine's menus, which it writes into HOME when it boots
a prefix made before. One wine server serves every run of a session. It and
the services that the boot starts have their output away from the caller's
pipes: a wine process left holding a pipe keeps its reader waiting after the
program has ended. The first wine command in an empty prefix boots it. A
`wineboot --init` there would boot it a second time. The second service
manager, left running, makes every later start of wine's desktop wait 10 s
for a service that never starts; a console on a terminal needs that desktop.

Debian's wine keeps its server's socket in a new folder of TMPDIR, which
stays after the server ends. With TMPDIR the prefix, it goes with the
prefix, in the build's folder.

Usage: wine.py start|stop PREFIX [WINE]
`start` makes the prefix if need be, starts a persistent server and boots the
prefix; `stop` ends the server. WINE is the wine program, `wine` on the PATH
by default; its server is the `wineserver` beside it, or else the one on the
PATH.
"""

import os
import shutil
import subprocess
import sys
import tempfile

QUIET = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d"}


def environment(prefix=None):
    """The process's environment with wine kept quiet, and in `prefix` where
    one is given. Where the prefix is a folder, it is TMPDIR too."""
    env = dict(os.environ)
    for name, value in QUIET.items():
        env.setdefault(name, value)
    if prefix is not None:
        env["WINEPREFIX"] = os.path.abspath(prefix)
    if os.path.isdir(env.get("WINEPREFIX", "")):
        # Every wine process of the prefix must look for the server there.
        env["TMPDIR"] = os.path.abspath(env["WINEPREFIX"])
    return env


def server(wine="wine"):
    beside = os.path.join(os.path.dirname(shutil.which(wine) or wine), "wineserver")
    return beside if os.access(beside, os.X_OK) else "wineserver"


def start(prefix, wine="wine"):
    """Starts a persistent server for `prefix` and boots it; returns the
    environment to run wine in."""
    os.makedirs(prefix, exist_ok=True)
    env = environment(prefix)
    quiet = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL,
             "stderr": subprocess.DEVNULL}
    subprocess.run([server(wine), "--persistent=600"], env=env, check=True, **quiet)
    # The services that the boot starts keep its standard streams for as long
    # as the server runs: a file, not a pipe, takes what it says.
    with tempfile.TemporaryFile() as said:
        boot = subprocess.run([wine, "cmd", "/c", "exit"], env=env, stdin=subprocess.DEVNULL,
                              stdout=said, stderr=said, check=False)
        if boot.returncode != 0:
            said.seek(0)
            sys.stderr.write(said.read().decode(errors="replace"))
            raise RuntimeError(f"wine could not boot {prefix} (status {boot.returncode})")
    return env


def stop(prefix, wine="wine"):
    subprocess.run([server(wine), "--kill"], env=environment(prefix), check=False)


def main(argv):
    if len(argv) >= 2 and argv[0] in ("start", "stop") and len(argv) <= 3:
        (start if argv[0] == "start" else stop)(*argv[1:])
        return 0
    sys.stderr.write(__doc__[__doc__.index("Usage:"):])
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
