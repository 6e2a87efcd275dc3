#!/usr/bin/env python3
"""Standard streams that fail: input closed, a directory or not readable,
output full, closed or without a reader, a terminal that goes away while the
program waits. Every run ends with status 0 and nothing on standard error; where
standard output still works, input that cannot be read answers as empty input.
"""

import os
import platform
import pty
import resource
import subprocess
import tempfile
import tty
import unittest

import harness

EMPTY_ANSWER = harness.PROMPTS + b"0 0 0"
# The numbers of the read system call in each ABI that this machine runs
# natively: a 64-bit x86 or ARM kernel also runs 32-bit programs, and an
# emulated program's reads are its emulator's own.
READ_SYSCALLS = {"x86_64": {"0", "3"}, "aarch64": {"63", "3"}, "i686": {"3"}}.get(platform.machine())


def waits_in_read(pid):
    """Whether the process is blocked in a read system call."""
    with open(f"/proc/{pid}/syscall", encoding="ascii") as status:
        return status.read().split(" ", 1)[0] in READ_SYSCALLS


class StreamFaults(harness.ProgramTest):
    def spawn(self, stdin, stdout, close_fd=None, preexec_fn=None, **kwargs):
        # Python restores SIGPIPE and SIGXFSZ to their defaults in the child,
        # as a shell does.
        if close_fd is not None:
            def preexec_fn():
                os.close(close_fd)
        return subprocess.Popen(harness.COMMAND, stdin=stdin, stdout=stdout,
                                stderr=subprocess.PIPE, preexec_fn=preexec_fn, **kwargs)

    def finish(self, proc, where, data=None):
        """Feeds `data` if given, waits for the end and checks that nothing came
        on stderr and the status is 0. Returns what came on stdout, if a pipe.
        """
        try:
            out, err = proc.communicate(data, timeout=harness.TIMEOUT)
        finally:
            harness.end(proc)
        self.assertEqual(err, b"", f"stderr {where}")
        self.assertEqual(proc.returncode, 0, f"exit status {where}")
        return out

    def test_input_that_cannot_be_read(self):
        with tempfile.TemporaryDirectory() as folder:
            write_only = os.path.join(folder, "write-only")
            cases = {
                "closed": lambda: (subprocess.DEVNULL, 0),
                "a directory": lambda: (os.open(folder, os.O_RDONLY), None),
                "opened for writing only": lambda: (os.open(write_only, os.O_WRONLY | os.O_CREAT),
                                                    None),
            }
            for name, make in cases.items():
                with self.subTest(stdin=name):
                    stdin, close_fd = make()
                    try:
                        proc = self.spawn(stdin, subprocess.PIPE, close_fd)
                    finally:
                        if isinstance(stdin, int) and stdin >= 0:
                            os.close(stdin)
                    out = self.finish(proc, f"with standard input {name}")
                    self.assertEqual(out, EMPTY_ANSWER, f"stdout with standard input {name}")

    def test_output_that_cannot_be_written(self):
        def reader_gone():
            read_end, write_end = os.pipe()
            os.close(read_end)
            return write_end, None

        cases = {
            "full": lambda: (os.open("/dev/full", os.O_WRONLY), None),
            "closed": lambda: (subprocess.DEVNULL, 1),
            "a pipe whose reader has gone": reader_gone,
        }
        for name, make in cases.items():
            with self.subTest(stdout=name):
                if name == "full" and not os.path.exists("/dev/full"):
                    self.skipTest("no /dev/full here")
                stdout, close_fd = make()
                try:
                    proc = self.spawn(subprocess.PIPE, stdout, close_fd)
                finally:
                    if isinstance(stdout, int) and stdout >= 0:
                        os.close(stdout)
                self.finish(proc, f"with standard output {name}", b"-1 2 4")

    @unittest.skipIf(harness.under_wine(), "the file-size signal goes to wine itself, which no "
                     "Windows program can ignore")
    def test_output_beyond_a_file_size_limit(self):
        # The first two prompts fit within the limit; the third would pass it.
        limit = 4

        def limited():
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

        with tempfile.TemporaryFile() as out:
            proc = self.spawn(subprocess.PIPE, out, preexec_fn=limited)
            self.finish(proc, f"with standard output a file limited to {limit} bytes", b"-1 2 4")
            out.seek(0)
            self.assertEqual(out.read(), harness.PROMPTS[:limit])

    @unittest.skipIf(harness.under_wine(), "wine's console reads a terminal itself")
    @unittest.skipIf(harness.no_pty(), harness.no_pty())
    @unittest.skipUnless(READ_SYSCALLS is not None and os.path.exists(f"/proc/{os.getpid()}/syscall"),
                         "needs Linux /proc/PID/syscall, on a machine whose read system call "
                         "this suite knows, to see the program wait")
    def test_read_error(self):
        # A raw terminal hands over "-1 2 4" at once; once the program waits
        # in a read for what may follow the 4, the terminal goes away, and
        # that read fails with an I/O error, not the end of input.
        master, slave = pty.openpty()
        tty.setraw(slave)
        try:
            proc = self.spawn(slave, subprocess.PIPE, start_new_session=True)
        finally:
            os.close(slave)
        try:
            os.write(master, b"-1 2 4")
            seen, _ = harness.read_until(proc.stdout.fileno(), lambda got: got.endswith(b"c="))
            self.assertEqual(seen, harness.PROMPTS, "the prompts before the terminal went away")
            # After its last prompt the program reads only once more: for
            # what follows the 4.
            if not harness.wait_until(lambda: proc.poll() is not None or waits_in_read(proc.pid)):
                self.fail("the program never waited in a read after its last prompt")
        finally:
            os.close(master)
        out = seen + self.finish(proc, "after a read error")
        # Whether the 4 that the error cuts off is kept depends on the
        # standard library: libc++'s stream buffer takes the error for the end
        # of input and keeps it, libstdc++'s loses it. Either is right.
        self.assertIn(out, {harness.PROMPTS + b"Media geometrica=-2", harness.PROMPTS + b"2 0 -1"})

    @unittest.skipIf(harness.no_pty(), harness.no_pty())
    def test_terminal_that_goes_away(self):
        # The terminal is the program's input and output but not its
        # controlling terminal, so closing our end makes the pending read fail
        # with an I/O error and sends no hang-up signal.
        master, slave = pty.openpty()
        try:
            proc = self.spawn(slave, slave, start_new_session=True)
        finally:
            os.close(slave)
        # Under wine the console may add escape sequences around the prompt.
        seen, _ = harness.read_until(master, lambda got: b"a=" in got)
        os.close(master)
        self.assertIn(b"a=", seen, "no prompt on the terminal before it went away")
        self.finish(proc, "after the terminal went away")


if __name__ == "__main__":
    harness.main()
