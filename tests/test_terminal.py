#!/usr/bin/env python3
"""A person at a terminal: on a pseudo-terminal each value is typed only once
its prompt is on the screen, and the whole screen, echo included, must be the
sample dialogue of the user's document byte for byte. The key that ends the
input early does so: Ctrl-D on Linux, Ctrl-Z and then Enter on Windows.

The Windows program runs under wine on a terminal in raw mode, as a Windows
console host reads keys. wine's console then echoes what is typed. The only
bytes it adds are the cursor's hide and show sequences around each write,
which are taken out. Any other escape sequence stays in the screen and
fails the comparison.
"""

import os
import pty
import re
import subprocess
import tty
import unittest
from pathlib import Path

import harness

PROMPT_TIMEOUT = 30
CTRL_D = b"\x04"
CTRL_Z = b"\x1a"
WINDOWS = harness.under_wine()
ENTER = b"\r"
CURSOR = re.compile(rb"\x1b\[\?25[lh]")


def shown(screen):
    """What reached the screen, less the cursor's hide and show sequences."""
    return CURSOR.sub(b"", screen)


def readme_dialogue(path=harness.ROOT / "README.md"):
    """A README's sample dialogue: the lines the terminal shows between the
    shell's command line and the shell's next prompt, which follows the answer
    on its last line.
    """
    command, *lines = harness.readme_blocks(path, "## A sample dialogue")[0]
    if not command.startswith("$ ") or not lines[-1].endswith("$"):
        raise AssertionError("the sample dialogue has no command line or no shell prompt at the end")
    lines[-1] = lines[-1][:-1]
    return [line.encode() for line in lines]


def windows_dialogue():
    """The sample dialogue of the Windows README.txt: the indented lines after
    the command line that starts the program, up to the first blank line."""
    text = Path(harness.windows_readme()).read_bytes().decode("ascii")
    block = re.search(r"^    \S*>geomean\.exe\r\n((?:    .+\r\n)+)", text, re.MULTILINE)
    if not block:
        raise AssertionError("README.txt has no sample dialogue at Command Prompt")
    return [line[4:].encode() for line in block[1].splitlines()]


@unittest.skipIf(harness.no_pty(), harness.no_pty())
class Terminal(harness.ProgramTest):
    def start(self):
        master, slave = pty.openpty()
        if WINDOWS:
            tty.setraw(slave)
        self.proc = subprocess.Popen(harness.COMMAND, stdin=slave, stdout=slave,
                                     stderr=subprocess.PIPE, start_new_session=True)
        os.close(slave)
        self.master = master
        self.screen = b""
        self.addCleanup(self.stop, self.proc, master)

    @staticmethod
    def stop(proc, master):
        harness.end(proc)
        proc.stderr.close()
        os.close(master)

    def read_screen(self, until):
        """Reads what reaches the screen until `until(screen)` holds or the
        terminal's other side is closed."""
        self.screen, state = harness.read_until(
            self.master, lambda screen: until(shown(screen)), PROMPT_TIMEOUT, self.screen)
        if state == harness.LATE:
            self.fail(f"waited {PROMPT_TIMEOUT}s; the screen shows {self.screen!r}")

    def session(self, keys):
        """Types each (prompt, keys) pair once the screen ends with its prompt;
        returns the whole screen after the program has ended."""
        self.start()
        for prompt, typed in keys:
            self.read_screen(lambda screen, p=prompt: screen.endswith(p))
            os.write(self.master, typed)
        self.read_screen(lambda screen: False)
        status = self.proc.wait(PROMPT_TIMEOUT)
        self.assertAnswer(b"", self.proc.stderr.read(), status, b"", "at the terminal")
        return shown(self.screen)

    def check_dialogue(self, lines):
        # Each of the first lines is a prompt and what is typed after it, with
        # Enter, which the terminal echoes as a line break.
        keys = [(line[:2], line[2:] + ENTER) for line in lines[:-1]]
        self.assertEqual(self.session(keys), b"\r\n".join(lines))

    def test_sample_dialogue(self):
        self.check_dialogue(windows_dialogue() if WINDOWS else readme_dialogue())

    @unittest.skipUnless(harness.installed_readme(), "no installed README beside the program")
    def test_sample_dialogue_of_the_installed_readme(self):
        self.check_dialogue(readme_dialogue(harness.installed_readme()))

    def test_end_of_input_key(self):
        if WINDOWS:
            # The console echoes Ctrl-Z as ^Z.
            cases = [
                ([(b"a=", b"7" + ENTER), (b"b=", CTRL_Z + ENTER)], b"a=7\r\nb=^Z\r\nc=7 0 0"),
                ([(b"a=", CTRL_Z + ENTER)], b"a=^Z\r\nb=c=0 0 0"),
                ([(b"a=", b"7" + CTRL_Z + ENTER)], b"a=7^Z\r\nb=c=7 0 0"),
            ]
        else:
            cases = [
                ([(b"a=", b"7" + ENTER), (b"b=", CTRL_D)], b"a=7\r\nb=c=7 0 0"),
                # Ctrl-D after digits hands them over; a second one is the end.
                ([(b"a=", b"7" + CTRL_D), (b"a=7", CTRL_D)], b"a=7b=c=7 0 0"),
                ([(b"a=", CTRL_D)], b"a=b=c=0 0 0"),
            ]
        for keys, screen in cases:
            with self.subTest(keys=keys):
                self.assertEqual(self.session(keys), screen)


if __name__ == "__main__":
    harness.main()
