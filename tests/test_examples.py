#!/usr/bin/env python3
"""Every pipeline example in the READMEs and the manual page, such as
`$ printf '%s\\n' -4 0 9 | geomean`, is run with the program under test, and
its output must be the lines printed under it. For the Windows program, so
are the Command Prompt examples of the zip's README.txt, through wine's cmd.
"""

import os
import re
import shlex
import shutil
import subprocess
import unittest
from pathlib import Path

import harness

# The program as the examples name it, at the end of a pipeline.
PROGRAM = re.compile(r"\|\s*(?:\./build/)?geomean\s*\Z")
# The escapes a manual page's example may use, and what they stand for.
ROFF_ESCAPES = {r"\-": "-", r"\(aq": "'", r"\(dq": '"', r"\e": "\\", r"\&": "", r"\ ": " "}


def unescape_roff(line):
    def replace(match):
        if match[0] not in ROFF_ESCAPES:
            raise AssertionError(f"unknown escape {match[0]!r} in the manual page: {line!r}")
        return ROFF_ESCAPES[match[0]]
    return re.sub(r"\\(?:\(..|.)", replace, line)


def manual_blocks():
    text = (harness.ROOT / "doc" / "geomean.1.in").read_text(encoding="ascii")
    return [[unescape_roff(line) for line in block.splitlines()]
            for block in re.findall(r"^\.EX\n(.*?)^\.EE$", text, re.M | re.S)]


def _indented(output):
    """The lines of README.txt's indented block `output`, without the indent."""
    return "\n".join(line[4:] for line in output.splitlines())


def windows_examples(text):
    """(command, output) for each indented `C:\\...>... | geomean.exe` line of
    README.txt's text: the output is the indented lines under it."""
    found = re.findall(r"^    \S*>(.*\|\s*geomean\.exe)\r\n((?:    .+\r\n)*)", text, re.MULTILINE)
    return [(command, _indented(output)) for command, output in found]


def powershell_examples(text):
    """(bytes, output) for each indented `PS C:\\...> 'TEXT' | .\\geomean.exe`
    line of README.txt's text: PowerShell sends TEXT with a Windows line end.
    The output is the indented lines under it."""
    found = re.findall(r"^    PS \S*> '([^']*)' \| \.\\geomean\.exe\r\n((?:    .+\r\n)*)",
                       text, re.MULTILINE)
    return [((line + "\r\n").encode("ascii"), _indented(output)) for line, output in found]


def examples(blocks):
    """(pipeline, output) for each `$ ... | geomean` line: the output is every
    line after it up to the next command line or the end of its block."""
    found = []
    for lines in blocks:
        for i, line in enumerate(lines):
            if line.startswith("$ ") and PROGRAM.search(line):
                output = []
                for after in lines[i + 1:]:
                    if after.startswith("$ "):
                        break
                    output.append(after)
                found.append((line[2:], "\n".join(output)))
    return found


class Examples(harness.ProgramTest):
    def check(self, source, blocks):
        found = examples(blocks)
        self.assertTrue(found, f"no pipeline example found in {source}")
        program = " ".join(shlex.quote(part) for part in harness.COMMAND)
        for pipeline, output in found:
            with self.subTest(source=source, example=pipeline):
                command = PROGRAM.sub(lambda _: "| " + program, pipeline)
                done = subprocess.run(["sh", "-c", command], capture_output=True,
                                      timeout=harness.TIMEOUT, check=False)
                self.assertAnswer(done.stdout, done.stderr, done.returncode, output.encode(),
                                  f"for {pipeline!r} in {source}")

    def test_readme(self):
        self.check("README.md", harness.readme_blocks())

    @unittest.skipUnless(harness.installed_readme(), "no installed README beside the program")
    def test_installed_readme(self):
        self.check("the installed README.md", harness.readme_blocks(harness.installed_readme()))

    def test_manual_page(self):
        self.check("doc/geomean.1.in", manual_blocks())

    def test_manual_page_of_the_build(self):
        # README.md: "man -l build/geomean.1 shows it", the page beside the
        # program that the build wrote.
        page = os.path.join(os.path.dirname(harness.COMMAND[-1]), "geomean.1")
        if not os.path.isfile(page):
            self.skipTest("no manual page beside the program (only a build writes one there)")
        if shutil.which("man") is None:
            self.skipTest("no man here (package man-db)")
        done = subprocess.run(["man", "-l", page], capture_output=True, timeout=harness.TIMEOUT,
                              env=dict(os.environ, MANPAGER="cat", MANWIDTH="80"), check=False)
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        self.assertIn(b"Media geometrica", done.stdout)

    @unittest.skipUnless(harness.under_wine(), "README.txt's examples are for the Windows program")
    def test_windows_readme(self):
        found = windows_examples(
            Path(harness.windows_readme()).read_bytes().decode("ascii"))
        self.assertTrue(found, "no Command Prompt example found in README.txt")
        wine, exe = harness.COMMAND[0], harness.COMMAND[-1]
        for command, output in found:
            with self.subTest(example=command):
                done = subprocess.run([wine, "cmd", "/c", command], capture_output=True,
                                      cwd=os.path.dirname(exe), timeout=harness.TIMEOUT,
                                      check=False)
                self.assertAnswer(done.stdout, done.stderr, done.returncode, output.encode(),
                                  f"for {command!r} in README.txt")

    @unittest.skipUnless(harness.under_wine(), "README.txt's examples are for the Windows program")
    def test_windows_readme_powershell(self):
        """There is no PowerShell under wine: the program is given the bytes
        that PowerShell pipes to it."""
        found = powershell_examples(
            Path(harness.windows_readme()).read_bytes().decode("ascii"))
        self.assertTrue(found, "no PowerShell example found in README.txt")
        for data, output in found:
            with self.subTest(example=data):
                self.assertAnswer(*harness.run(data), output.encode(),
                                  f"for PowerShell's {data!r} in README.txt")


if __name__ == "__main__":
    harness.main()
