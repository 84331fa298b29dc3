"""Signals at the prompts."""

import os
import signal
import subprocess
import time

from base import (EXISTUJE, InFolder, PROGRAM, WINDOWS)


class Interrupts(InFolder):
    def test_an_interrupt_at_a_prompt_ends_the_program_at_once(self):
        if WINDOWS or not hasattr(signal, "SIGHUP"):
            self.skipTest("needs POSIX signals")
        existing = os.path.join(self.cwd, "x.txt")
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                with open(existing, "wb") as f:
                    f.write(b"keep me")
                output = os.path.join(self.cwd, "output")
                with open(output, "wb") as out:
                    process = subprocess.Popen(
                        PROGRAM, stdin=subprocess.PIPE, stdout=out,
                        stderr=subprocess.DEVNULL, cwd=self.cwd)
                    process.stdin.write(b"Eva\nano\nx\n")
                    process.stdin.flush()
                    deadline = time.monotonic() + 60
                    while not open(output, "rb").read().endswith(EXISTUJE):
                        self.assertLess(time.monotonic(), deadline)
                        time.sleep(0.01)
                    process.send_signal(sig)
                    try:
                        process.wait(timeout=1)
                    except subprocess.TimeoutExpired:
                        process.kill()
                        process.wait()
                        self.fail("the program went on waiting")
                    finally:
                        process.stdin.close()
                self.assertEqual(process.returncode, -sig)
                self.assertEqual(sorted(os.listdir(self.cwd)),
                                 ["output", "x.txt"])
                with open(existing, "rb") as f:
                    self.assertEqual(f.read(), b"keep me")
