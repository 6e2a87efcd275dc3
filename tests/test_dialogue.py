#!/usr/bin/env python3
"""A dialogue over pipes: each value is sent only once its prompt has arrived.

A program that leaves a prompt in its buffer, or writes it only after the read
it announces, never shows the prompt here and fails on the timeout.
"""

import subprocess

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
        self.addCleanup(self.stop)

    def stop(self):
        harness.end(self.proc)
        for stream in (self.proc.stdin, self.proc.stdout, self.proc.stderr):
            if not stream.closed:
                stream.close()

    def receive(self, done, timeout):
        return harness.read_until(self.proc.stdout.fileno(), done, timeout)

    def expect_prompt(self, prompt, timeout):
        received, state = self.receive(lambda got: len(got) >= len(prompt), timeout)
        if state == harness.LATE:
            self.fail(f"waited {timeout}s for {prompt!r}, got {received!r}")
        if state == harness.ENDED:
            self.fail(f"output ended before {prompt!r}, got {received!r}")
        self.assertEqual(received, prompt)
        # While it waits for the value, the program must not run ahead.
        more, state = self.receive(bool, QUIET)
        self.assertEqual(state, harness.LATE,
                         f"output {more!r} or its end after {prompt!r} before its value was sent")

    def converse(self, answers, result):
        self.start()
        timeout = FIRST_PROMPT_TIMEOUT
        for prompt, answer in zip((b"a=", b"b=", b"c="), answers):
            self.expect_prompt(prompt, timeout)
            timeout = PROMPT_TIMEOUT
            self.proc.stdin.write(answer)
            self.proc.stdin.flush()
        self.proc.stdin.close()
        rest, state = self.receive(lambda got: False, PROMPT_TIMEOUT)
        self.assertEqual(state, harness.ENDED, f"output did not end after {rest!r}")
        status = self.proc.wait(PROMPT_TIMEOUT)
        self.assertAnswer(rest, self.proc.stderr.read(), status, result, "after the prompts")

    def test_mean(self):
        self.converse([b"-1\n", b"2\n", b"4\n"], b"Media geometrica=-2")

    def test_order_with_windows_line_ends(self):
        self.converse([b"0\r\n", b"5\r\n", b"3\r\n"], b"5 3 0")


if __name__ == "__main__":
    harness.main()
