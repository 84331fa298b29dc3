"""Input and output as shells, scripts and editors hand them over."""

import os
import subprocess
import tempfile
import time

from base import (InFolder, PROGRAM, WINDOWS, run, saved, sheets_in, utf16,
                  wait_with_cpu_time)


class Streams(InFolder):
    """Input and output as shells, scripts and editors hand them over."""

    def test_utf16_answer_files(self):
        for order in ("le", "be"):
            with self.subTest(order=order), \
                    tempfile.TemporaryDirectory() as cwd:
                answers = utf16("Šárka\r\nano\r\nšárka\r\nne\r\n", order)
                code, out, err = run(answers, cwd)
                self.assertEqual((code, err), (0, b""))
                [sheet] = sheets_in(self, out, ["Šárka"])
                self.assertIn("\nŠárka\n=====\n".encode(), sheet)
                self.assertEqual(os.listdir(cwd), ["šárka.txt"])
                with open(os.path.join(cwd, "šárka.txt"), "rb") as f:
                    self.assertEqual(f.read(), saved(sheet))

    def test_broken_utf16_becomes_replacement_characters(self):
        cases = [
            (utf16("a\ud800b\nne\nne", "le"), 0, "a\ufffdb"),
            (utf16("\udc00\nne\nne\n", "be"), 0, "\ufffd"),
            (utf16("Eva", "le") + b"!", 1, "Eva\ufffd"),
        ]
        for answers, status, name in cases:
            with self.subTest(answers=answers):
                code, out, _ = run(answers, self.cwd)
                self.assertEqual(code, status)
                sheets_in(self, out, [name])

    def test_a_script_reads_on_after_the_program(self):
        # POSIX asks a utility to leave a seekable input just past what it
        # used, so that the next command of a script reads on from there.
        cases = [
            (b"Eva\nne\nne\n", b""),
            (b"Eva\nne\nne\nrest\nof the file\n", b"rest\nof the file\n"),
            (b"Eva\nano\nx\nne\nrest", b"rest"),
            (b"Eva\nne\nne\n!", b"!"),  # one byte after
            (b"Eva\r\nne\r\nano\r\nAda\r\nne\r\nne\r\n\r\n", b"\r\n"),
            (utf16("Eva\nne\nne\n", "le") + b"rest", b"rest"),
        ]
        for answers, rest in cases:
            with self.subTest(answers=answers), \
                    tempfile.TemporaryDirectory() as cwd:
                path = os.path.join(cwd, "answers")
                with open(path, "wb") as f:
                    f.write(answers)
                with open(path, "rb") as stdin:
                    result = subprocess.run(
                        ["sh", "-c", '"$@" >/dev/null; cat', "sh"] + PROGRAM,
                        stdin=stdin, capture_output=True, cwd=cwd,
                        timeout=120)
                self.assertEqual((result.returncode, result.stderr), (0, b""))
                self.assertEqual(result.stdout, rest)

    def nonblocking_pipe(self):
        if WINDOWS or not hasattr(os, "set_blocking"):
            self.skipTest("needs POSIX non-blocking pipes")
        return os.pipe()

    def test_a_read_error_on_standard_input_is_reported(self):
        # A folder as standard input reads as an error, every time.
        if WINDOWS:
            self.skipTest("Wine reads a folder as the end of input")
        folder = os.open(self.cwd, os.O_RDONLY)
        self.addCleanup(os.close, folder)
        result = subprocess.run(PROGRAM, stdin=folder, capture_output=True,
                                cwd=self.cwd, timeout=20)
        self.assertEqual((result.returncode, result.stderr),
                         (1, "postavy: nelze číst standardní vstup: je to "
                             "složka\n".encode()))

    def test_a_long_name_then_more_answers(self):
        # The long name's storage goes to its sheet; the next answers are
        # read all the same.
        name = "Ž" * 2048 + "a"
        code, out, err = run(name.encode() + b"\nn\nano\nEva\nne\nne\n",
                             self.cwd)
        self.assertEqual((code, err), (0, b""))
        sheets_in(self, out, [name, "Eva"])

    def test_a_pipe_whose_reader_has_gone(self):
        # As for `postavy | head -c1`: one line naming the broken pipe, and
        # nothing saved.
        reader, writer = os.pipe()
        os.close(reader)
        with os.fdopen(writer, "wb") as pipe:
            code, _, err = run(b"Eva\nano\nx\nne\n", self.cwd, stdout=pipe)
        self.assertEqual(code, 1)
        if WINDOWS:
            self.assertRegex(err, rb"\Apostavy: nelze zapisovat na "
                             rb"standardn\xc3\xad v\xc3\xbdstup: [^\n]+\n\Z")
        else:
            self.assertEqual(err, "postavy: nelze zapisovat na standardní "
                             "výstup: roura je přerušena\n".encode())
        self.assertEqual(os.listdir(self.cwd), [])

    def test_non_blocking_standard_input(self):
        read_end, write_end = self.nonblocking_pipe()
        os.set_blocking(read_end, False)
        process = subprocess.Popen(PROGRAM, stdin=read_end,
                                   stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, cwd=self.cwd)
        os.close(read_end)
        # Answers arrive slowly, so the program finds the pipe empty.
        for answer in [b"Eva\n", b"ne\n", b"ano\n", b"Ada\n", b"ne\n", b"ne\n"]:
            time.sleep(0.2)
            os.write(write_end, answer)
        os.close(write_end)
        out = process.stdout.read()
        err = process.stderr.read()
        code, cpu = wait_with_cpu_time(process)
        self.assertEqual((code, err), (0, b""))
        sheets_in(self, out, ["Eva", "Ada"])
        # A second of waiting, not of polling in a loop.
        self.assertLess(cpu, 0.3)

    def test_non_blocking_standard_output(self):
        read_end, write_end = self.nonblocking_pipe()
        os.set_blocking(write_end, False)
        count = 3000
        names = [f"Postava {i}" for i in range(count)]
        answers = "".join(f"{name}\nne\nano\n" for name in names)
        answers = answers[:-len("ano\n")] + "ne\n"
        process = subprocess.Popen(PROGRAM, stdin=subprocess.PIPE,
                                   stdout=write_end, stderr=subprocess.PIPE,
                                   cwd=self.cwd)
        os.close(write_end)
        process.stdin.write(answers.encode())
        process.stdin.close()
        # Drained slowly, so the program finds the pipe full.
        output = b""
        while True:
            time.sleep(0.05)
            piece = os.read(read_end, 65536)
            if not piece:
                break
            output += piece
        os.close(read_end)
        err = process.stderr.read()
        process.stderr.close()
        code, cpu = wait_with_cpu_time(process)
        self.assertEqual((code, err), (0, b""))
        self.assertEqual(len(sheets_in(self, output, names)), count)
        self.assertLess(cpu, 0.5)
