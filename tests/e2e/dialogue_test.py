"""The dialogue as a script or a person answers it through a pipe, and
signals at its prompts."""

import os
import signal
import subprocess
import tempfile
import time
import unittest

from base import (DALSI, EXISTUJE, InFolder, JMENO, LONG_NAME, PROGRAM, SOUBOR,
                  ULOZIT, WINDOWS, run, sheets_in)


class Dialogue(InFolder):
    def test_name_no_no(self):
        code, out, err = run("Eva\nne\nne\n".encode(), self.cwd)
        self.assertEqual((code, err), (0, b""))
        [sheet] = sheets_in(self, out, ["Eva"])
        self.assertEqual(out, JMENO + sheet + b"\n" + ULOZIT + DALSI)
        self.assertEqual(os.listdir(self.cwd), [])

    def test_names_are_shown_as_typed(self):
        # The long ones are longer than the input's block; the second is
        # read into the storage that the first one's sheet took. From 4,096
        # bytes on, a name's storage becomes its sheet's.
        names = ["", "Šárka", LONG_NAME, LONG_NAME[:5000] + "!",
                 "a" * 4096, "b" * 4096, "á" * 5000, " Jan Žižka ",
                 "{'a': 1}", "ano"]
        answers = "".join(n + "\nne\nano\n" for n in names[:-1])
        answers += names[-1] + "\nne\nne\n"
        code, out, err = run(answers.encode(), self.cwd)
        self.assertEqual((code, err), (0, b""))
        self.assertEqual(len(sheets_in(self, out, names)), len(names))

    def test_end_of_input_at_every_question(self):
        cases = [
            (b"", JMENO),
            (b"Eva", None),  # a last line without a line feed is an answer
            (b"Eva\n", ULOZIT),
            (b"Eva\nano\n", SOUBOR),
            (b"Eva\nano\nx\nano\nEva\nano\nx\n", EXISTUJE),
            (b"Eva\nne\n", DALSI),
            (b"Eva\nne\nano\n", JMENO),
        ]
        for answers, last_prompt in cases:
            with self.subTest(answers=answers), \
                    tempfile.TemporaryDirectory() as cwd:
                code, out, err = run(answers, cwd)
                self.assertEqual(code, 1)
                self.assertRegex(err, rb"\Apostavy: [^\n]+\n\Z")
                self.assertTrue(out.endswith(last_prompt or ULOZIT), out)

    def test_only_exactly_ano_is_yes(self):
        for answer in ["Ano", "ANO", " ano", "ano ", "ano.", "an", "", "ne"]:
            with self.subTest(answer=answer):
                answers = f"Eva\n{answer}\n{answer}\n".encode()
                code, out, err = run(answers, self.cwd)
                self.assertEqual((code, err), (0, b""))
                self.assertEqual(out.count(JMENO), 1)
                self.assertNotIn(SOUBOR, out)
        code, out, _ = run(b"Eva\nne\nano\nAda\nne\nne\n", self.cwd)
        self.assertEqual(code, 0)
        sheets_in(self, out, ["Eva", "Ada"])

    def test_crlf_input(self):
        code, out, err = run(b"Eva\r\nano\r\nx\r\nne\r\n", self.cwd)
        self.assertEqual((code, err), (0, b""))
        [sheet] = sheets_in(self, out, ["Eva"])
        self.assertEqual(os.listdir(self.cwd), ["x.txt"])

    def test_byte_order_mark_and_ill_formed_utf8(self):
        code, out, err = run(b"\xef\xbb\xbf\xe1ja\xc5\nne\nne\n", self.cwd)
        self.assertEqual((code, err), (0, b""))
        sheets_in(self, out, ["\ufffdja\ufffd"])

    def test_two_runs_give_different_characters(self):
        answers = b"".join(b"Eva\nne\nano\n" for _ in range(4)) + b"Eva\nne\nne\n"
        first = run(answers, self.cwd)
        second = run(answers, self.cwd)
        self.assertEqual(first[0], 0)
        self.assertEqual(len(sheets_in(self, first[1], ["Eva"] * 5)), 5)
        self.assertNotEqual(first[1], second[1])

    @unittest.skipIf(os.name != "posix", "needs /dev/full")
    def test_full_standard_output_fails(self):
        with open("/dev/full", "wb") as full:
            code, _, err = run(b"Eva\nne\nne\n", self.cwd, stdout=full)
        self.assertEqual(code, 1)
        self.assertRegex(err, rb"\Apostavy: [^\n]+\n\Z")

    def test_an_interrupt_at_a_prompt_ends_the_program_at_once(self):
        if WINDOWS or not hasattr(signal, "SIGHUP"):
            self.skipTest("POSIX signals")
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
