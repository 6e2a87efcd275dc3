#!/usr/bin/env python3
"""Huge input: tens of megabytes of blanks before the values, and numbers
millions of digits long. The answer must be right and the program's peak
memory must not grow with the input.
"""

import array
import fcntl
import os
import subprocess
import termios
import threading
import unittest

import harness

MIB = 1024 * 1024
SIZE = 32 * MIB
CHUNK = MIB
# Allowed growth of the peak over that of a tiny input: far below the input's
# size, above what page and allocator noise amount to.
GROWTH = 2 * MIB
# Set by the build where the standard library's extraction of a number keeps
# each of its digits, as libc++'s does.
KEEPS_DIGITS = os.environ.get("GEOMEAN_LIBCXX") == "1"


def peak_memory(pid):
    """The process's peak resident size in bytes, counted from its exec."""
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024
    raise AssertionError("no VmHWM in /proc status")


def unread(pipe):
    """Bytes written to the pipe that its reader has not taken yet."""
    count = array.array("i", [0])
    fcntl.ioctl(pipe.fileno(), termios.FIONREAD, count)
    return count[0]


def run_measured(parts, waiting, last):
    """Feeds the byte strings in `parts`; once the program has written `waiting`
    and taken all of the input, measures its peak memory; then feeds `last`.
    Returns (stdout, stderr, status, peak).
    """
    proc = subprocess.Popen(harness.COMMAND, stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out, err = [], []

    def collect(stream, chunks):
        while chunk := os.read(stream.fileno(), 65536):
            chunks.append(chunk)

    readers = [threading.Thread(target=collect, args=(proc.stdout, out)),
               threading.Thread(target=collect, args=(proc.stderr, err))]
    for reader in readers:
        reader.start()
    try:
        for part in parts:
            for start in range(0, len(part), CHUNK):
                proc.stdin.write(part[start:start + CHUNK])
        proc.stdin.flush()
        def waits():
            return b"".join(out) == waiting and not unread(proc.stdin)

        harness.wait_until(lambda: proc.poll() is not None or waits())
        if proc.poll() is not None or not waits():
            raise AssertionError(f"program not waiting for input; wrote {b''.join(out)!r}")
        peak = peak_memory(proc.pid)
        proc.stdin.write(last)
        proc.stdin.close()
        status = proc.wait(harness.TIMEOUT)
    finally:
        harness.end(proc)
        for reader in readers:
            reader.join(harness.TIMEOUT)
        proc.stdout.close()
        proc.stderr.close()
    return b"".join(out), b"".join(err), status, peak


@unittest.skipUnless(os.path.exists(f"/proc/{os.getpid()}/status"), "needs Linux /proc to measure memory")
class HugeInput(harness.ProgramTest):
    @classmethod
    def setUpClass(cls):
        *_, cls.baseline = run_measured([b"-1 2 "], b"a=b=c=", b"4")

    def check(self, parts, waiting, last, answer, memory_kept=None):
        """Checks the answer, then that the peak memory did not grow, unless
        `memory_kept` gives the reason why it does on this build."""
        out, err, status, peak = run_measured(parts, waiting, last)
        self.assertAnswer(out, err, status, harness.PROMPTS + answer)
        if memory_kept:
            self.skipTest(f"answer checked, memory not: {memory_kept}")
        self.assertLess(peak - self.baseline, GROWTH,
                        f"peak memory {peak // 1024} KiB against {self.baseline // 1024} KiB "
                        f"for a tiny input")

    def test_blanks_before_each_value(self):
        blanks = b" \t\n\r\v\f" * (SIZE // 18)
        self.check([blanks, b"-1", blanks, b"2", blanks], b"a=b=c=", b"4", b"Media geometrica=-2")

    def test_millions_of_digits(self):
        # Leading zeros are no overflow; a long number beyond the range is.
        # The memory is measured while the program is still taking digits.
        digits = SIZE // 2
        self.check([b"0" * digits, b"5 -", b"9" * digits], b"a=b=", b" 7", b"5 0 -2147483648",
                   "libc++'s extraction keeps every digit of a number in memory"
                   if KEEPS_DIGITS else None)

if __name__ == "__main__":
    harness.main()
