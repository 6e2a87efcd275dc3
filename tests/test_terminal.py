#!/usr/bin/env python3
"""A person at a terminal: on a pseudo-terminal each value is typed only once
its prompt is on the screen, and the whole screen, echo included, must be the
README's sample dialogue byte for byte. Ctrl-D ends the input early.
"""

import os
import pty
import re
import selectors
import subprocess
import time
import unittest
from pathlib import Path

import harness

README = Path(__file__).resolve().parent.parent / "README.md"
PROMPT_TIMEOUT = 30
CTRL_D = b"\x04"


def sample_dialogue():
    """The README's sample dialogue: the lines the terminal shows between the
    shell's command line and the shell's next prompt, which follows the answer
    on its last line.
    """
    section = README.read_text(encoding="utf-8").split("## A sample dialogue", 1)[1]
    block = re.search(r"```\n(.*?)```", section, re.DOTALL)[1]
    command, *lines = block.splitlines()
    if not command.startswith("$ ") or not lines[-1].endswith("$"):
        raise AssertionError("the sample dialogue has no command line or no shell prompt at the end")
    lines[-1] = lines[-1][:-1]
    return [line.encode() for line in lines]


@unittest.skipIf(harness.under_wine(), "wine's console writes escape sequences of its own to a "
                 "terminal, so the screen is not the program's bytes alone")
class Terminal(harness.ProgramTest):
    def start(self):
        master, slave = pty.openpty()
        self.proc = subprocess.Popen(harness.COMMAND, stdin=slave, stdout=slave,
                                     stderr=subprocess.PIPE, start_new_session=True)
        os.close(slave)
        self.master = master
        self.screen = b""
        self.selector = selectors.DefaultSelector()
        self.selector.register(master, selectors.EVENT_READ)
        self.addCleanup(self.stop, self.proc, self.selector, master)

    @staticmethod
    def stop(proc, selector, master):
        if proc.poll() is None:
            proc.kill()
        proc.wait()
        proc.stderr.close()
        selector.close()
        os.close(master)

    def read_screen(self, until):
        """Reads what reaches the screen until `until(screen)` holds or the
        terminal's other side is closed."""
        deadline = time.monotonic() + PROMPT_TIMEOUT
        while not until(self.screen):
            if not self.selector.select(max(0.0, deadline - time.monotonic())):
                self.fail(f"waited {PROMPT_TIMEOUT}s; the screen shows {self.screen!r}")
            try:
                chunk = os.read(self.master, 4096)
            except OSError:  # every holder of the other side has closed it
                chunk = b""
            if not chunk:
                return
            self.screen += chunk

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
        return self.screen

    def test_sample_dialogue(self):
        lines = sample_dialogue()
        # Each of the first lines is a prompt and what is typed after it, with
        # Enter, which the terminal echoes as a line break.
        keys = [(line[:2], line[2:] + b"\r") for line in lines[:-1]]
        self.assertEqual(self.session(keys), b"\r\n".join(lines))

    def test_ctrl_d_ends_the_input(self):
        cases = [
            ([(b"a=", b"7\r"), (b"b=", CTRL_D)], b"a=7\r\nb=c=7 0 0"),
            # Ctrl-D after digits hands them over; a second one is the end.
            ([(b"a=", b"7" + CTRL_D), (b"a=7", CTRL_D)], b"a=7b=c=7 0 0"),
            ([(b"a=", CTRL_D)], b"a=b=c=0 0 0"),
        ]
        for keys, screen in cases:
            with self.subTest(keys=keys):
                self.assertEqual(self.session(keys), screen)


if __name__ == "__main__":
    harness.main()
