#!/usr/bin/env python3
"""A dialogue over pipes: each value is sent only once its prompt has arrived.

A program that leaves a prompt in its buffer, or writes it only after the read
it announces, never shows the prompt here and fails on the timeout.
"""

import os
import selectors
import subprocess
import time

import harness

# The first prompt may wait for an emulator to start.
FIRST_PROMPT_TIMEOUT = 30
PROMPT_TIMEOUT = 10
# How long the program must stay silent after a prompt while it waits.
QUIET = 0.3


class Dialogue(harness.ProgramTest):
    def start(self):
        self.proc = subprocess.Popen(harness.COMMAND, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.selector = selectors.DefaultSelector()
        self.selector.register(self.proc.stdout, selectors.EVENT_READ)
        self.addCleanup(self.stop)

    def stop(self):
        harness.end(self.proc)
        self.selector.close()
        for stream in (self.proc.stdin, self.proc.stdout, self.proc.stderr):
            if not stream.closed:
                stream.close()

    def receive(self, timeout):
        """Bytes that arrive within `timeout` seconds: None if none, b"" at the end."""
        if not self.selector.select(timeout):
            return None
        return os.read(self.proc.stdout.fileno(), 4096)

    def expect_prompt(self, prompt, timeout):
        received = b""
        deadline = time.monotonic() + timeout
        while len(received) < len(prompt):
            chunk = self.receive(max(0.0, deadline - time.monotonic()))
            if chunk is None:
                self.fail(f"waited {timeout}s for {prompt!r}, got {received!r}")
            if not chunk:
                self.fail(f"output ended before {prompt!r}, got {received!r}")
            received += chunk
        self.assertEqual(received, prompt)
        # While it waits for the value, the program must not run ahead.
        self.assertIsNone(self.receive(QUIET), f"output after {prompt!r} before its value was sent")

    def converse(self, answers, result):
        self.start()
        timeout = FIRST_PROMPT_TIMEOUT
        for prompt, answer in zip((b"a=", b"b=", b"c="), answers):
            self.expect_prompt(prompt, timeout)
            timeout = PROMPT_TIMEOUT
            self.proc.stdin.write(answer)
            self.proc.stdin.flush()
        self.proc.stdin.close()
        rest = b""
        while True:
            chunk = self.receive(PROMPT_TIMEOUT)
            self.assertIsNotNone(chunk, f"output did not end after {rest!r}")
            if not chunk:
                break
            rest += chunk
        status = self.proc.wait(PROMPT_TIMEOUT)
        self.assertAnswer(rest, self.proc.stderr.read(), status, result, "after the prompts")

    def test_mean(self):
        self.converse([b"-1\n", b"2\n", b"4\n"], b"Media geometrica=-2")

    def test_order_with_windows_line_ends(self):
        self.converse([b"0\r\n", b"5\r\n", b"3\r\n"], b"5 3 0")


if __name__ == "__main__":
    harness.main()
