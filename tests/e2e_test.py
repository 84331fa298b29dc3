#!/usr/bin/env python3
"""End-to-end tests: run the built program with answers piped in.

Usage: e2e_test.py [--sanitized] [--porucha LIBRARY] [-k PATTERN]...
                   PROGRAM [ARG...]

PROGRAM [ARG...] is the program's command line, which may start with an
emulator (for example wine for the Windows program). --sanitized says that
the program is built with AddressSanitizer, whose quarantine of freed memory
makes its peak memory grow by design. --porucha gives the library built
from porucha.c, which makes chosen calls of the program fail. -k runs only
the tests whose names hold PATTERN. The exit status is 0 when all passed, 77 when every test was
skipped, and 1 otherwise.
"""

import argparse
import errno
import os
import re
import resource
import select
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = []
SANITIZED = False
WINDOWS = False
PORUCHA = None  # the fault library, porucha.c
LINE_END = b"\n"

JMENO = "Zadejte jméno postavy: ".encode()
ULOZIT = "Přejete si uložit postavu do textového souboru? (ano/ne): ".encode()
SOUBOR = "Zadejte jméno souboru (dle konvencí vašeho OS): ".encode()
EXISTUJE = "Tento soubor již existuje, zadejte jiný název: ".encode()
DALSI = "Přejete si zadat další postavu? (ano/ne): ".encode()

MAPA = r"\{((?:'[^'\n]+': \d(?:, )?)*)\}"
KARTA = re.compile(
    (
        r"\n(?P<jmeno>[^\n]*)\n(?P<podtrzeni>=*)\n"
        r"Maximální stáří: (?P<vek>\d+) let\. {12}\n\n"
        r"Atributy\n\{'obr': (?P<obr>\d), 'kon': (?P<kon>\d), "
        r"'sarm': (?P<sarm>\d), 'vyr': (?P<vyr>\d), 'int': (?P<int>\d), "
        r"'roz': (?P<roz>\d)\} {12}\n\n"
        r"Nadání\n" + MAPA.replace("(", "(?P<nadani>", 1) + r"\n\n"
        r"Vady\n" + MAPA.replace("(", "(?P<vady>", 1) + r"\n\n"
        r"Body zázemí: (?P<body>\d+)\.\n"
    ).encode()
)


def run(answers, cwd, stdout=subprocess.PIPE):
    """Runs the program with `answers` (bytes) as its standard input."""
    result = subprocess.run(
        PROGRAM, input=answers, stdout=stdout, stderr=subprocess.PIPE,
        cwd=cwd, timeout=120)
    return result.returncode, result.stdout, result.stderr


LONG_NAME = "Příliš žluťoučký kůň úpěl ďábelské ódy. " * 4000


def sheets_in(test, output, names):
    """Checks that `output` holds one well-formed sheet for each of `names`,
    in order, after its name prompt, and returns the sheets."""
    sheets = []
    position = 0
    for name in names:
        test.assertEqual(output[position:position + len(JMENO)], JMENO)
        position += len(JMENO)
        match = KARTA.match(output, position)
        test.assertIsNotNone(match, output[position:position + 2000])
        check_sheet(test, match, name)
        sheets.append(match.group(0))
        position = match.end()
        test.assertEqual(output[position:position + 1], b"\n")
        position += 1
        next_prompt = output.find(JMENO, position)
        position = next_prompt if next_prompt >= 0 else len(output)
    return sheets


def check_sheet(test, match, name):
    shown = match.group("jmeno").decode()
    test.assertEqual(shown, name)
    test.assertEqual(match.group("podtrzeni").decode(), "=" * len(name))
    attributes = [int(match.group(k))
                  for k in ("obr", "kon", "sarm", "vyr", "int", "roz")]
    for value in attributes:
        test.assertIn(value, range(1, 6))
    kon = attributes[1]
    test.assertIn(int(match.group("vek")), range(20 * kon + 2, 20 * kon + 21))
    test.assertIn(int(match.group("body")), range(2, 21))
    talents = match.group("nadani").decode()
    flaws = match.group("vady").decode()
    entries = re.findall(r"'([^']+)': (\d)", talents + ", " + flaws)
    names = [entry[0] for entry in entries]
    test.assertEqual(len(names), len(set(names)), names)
    for _, level in entries:
        test.assertIn(int(level), range(1, 6))


def saved(sheet):
    return sheet.replace(b"\n", LINE_END)


class InFolder(unittest.TestCase):
    """Each test runs the program in a new empty folder, `self.cwd`."""

    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.cwd = folder.name


class Dialogue(InFolder):
    def test_name_no_no(self):
        code, out, err = run("Eva\nne\nne\n".encode(), self.cwd)
        self.assertEqual((code, err), (0, b""))
        [sheet] = sheets_in(self, out, ["Eva"])
        self.assertEqual(out, JMENO + sheet + b"\n" + ULOZIT + DALSI)
        self.assertEqual(os.listdir(self.cwd), [])

    def test_names_are_shown_as_typed(self):
        # The long one is longer than the input's block.
        names = ["", "Šárka", LONG_NAME, " Jan Žižka ", "{'a': 1}", "ano"]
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


class Saving(InFolder):
    def path(self, name):
        return os.path.join(self.cwd, name)

    def save(self, base_names, name="Eva"):
        """Saves one character, answering with each of `base_names` in turn."""
        answers = [name, "ano"] + base_names + ["ne"]
        code, out, err = run("\n".join(answers + [""]).encode(), self.cwd)
        self.assertEqual((code, err), (0, b""))
        [sheet] = sheets_in(self, out, [name])
        asked = SOUBOR + EXISTUJE * (len(base_names) - 1)
        self.assertEqual(out, JMENO + sheet + b"\n" + ULOZIT + asked + DALSI)
        return sheet

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def test_file_holds_the_sheet(self):
        for name in ["Eva", LONG_NAME]:
            with self.subTest(name=name[:10]):
                sheet = self.save(["Eva"], name=name)
                self.assertEqual(self.read("Eva.txt"), saved(sheet))
                self.assertEqual(os.listdir(self.cwd), ["Eva.txt"])
                os.remove(self.path("Eva.txt"))

    def test_names_as_typed_with_txt_appended(self):
        for base, file in [("a.txt", "a.txt.txt"), ("", ".txt"),
                           ("Šárka", "Šárka.txt"), (" s mezerou ",
                                                     " s mezerou .txt")]:
            with self.subTest(base=base):
                sheet = self.save([base])
                self.assertEqual(self.read(file), saved(sheet))
                os.remove(self.path(file))

    def test_existing_entries_are_refused_and_asked_again(self):
        with open(self.path("soubor.txt"), "wb") as f:
            f.write(b"keep me")
        os.mkdir(self.path("slozka.txt"))
        entries = ["soubor.txt", "slozka.txt"]
        bases = ["soubor", "slozka"]
        if os.name == "posix":
            os.symlink(self.path("missing-target"), self.path("odkaz.txt"))
            entries.append("odkaz.txt")
            bases.append("odkaz")
        sheet = self.save(bases + ["novy"])
        self.assertEqual(self.read("soubor.txt"), b"keep me")
        self.assertEqual(os.listdir(self.path("slozka.txt")), [])
        self.assertEqual(sorted(os.listdir(self.cwd)),
                         sorted(entries + ["novy.txt"]))
        self.assertEqual(self.read("novy.txt"), saved(sheet))

    def test_second_save_under_the_same_name(self):
        answers = b"Eva\nano\nx\nano\nAda\nano\nx\ny\nne\n"
        code, out, err = run(answers, self.cwd)
        self.assertEqual((code, err), (0, b""))
        first, second = sheets_in(self, out, ["Eva", "Ada"])
        self.assertEqual(out.count(EXISTUJE), 1)
        self.assertEqual(self.read("x.txt"), saved(first))
        self.assertEqual(self.read("y.txt"), saved(second))

    def test_missing_folder_fails(self):
        code, out, err = run(b"Eva\nano\nchybi/x\nne\n", self.cwd)
        self.assertEqual(code, 1)
        self.assertRegex(err, rb"\Apostavy: [^\n]*chybi.x\.txt[^\n]*: [^\n]+\n\Z")
        self.assertTrue(out.endswith(SOUBOR), out)
        self.assertEqual(os.listdir(self.cwd), [])

    def test_controls_in_answers_become_replacement_characters(self):
        # No escape sequence reaches a terminal through a sheet, and no
        # control goes into a file name; a tab stays, as scripts may use it.
        answers = b"Eva\x1b[2J\rx\tz\nano\nx\x00y\x1b\xc2\x9b\nne\n"
        code, out, err = run(answers, self.cwd)
        self.assertEqual((code, err), (0, b""))
        [sheet] = sheets_in(self, out, ["Eva\ufffd[2J\ufffdx\tz"])
        self.assertNotIn(b"\x1b", out)
        self.assertEqual(os.listdir(self.cwd), ["x\ufffdy\ufffd\ufffd.txt"])
        self.assertEqual(self.read("x\ufffdy\ufffd\ufffd.txt"), saved(sheet))


class Hardening(InFolder):
    """Failures that a user must be able to trust the program with."""

    def test_full_disk(self):
        if WINDOWS:
            self.skipTest("the Wine server works outside the test's mount "
                          "namespace")
        disk = os.path.join(self.cwd, "disk")
        listing = os.path.join(self.cwd, "listing")
        os.mkdir(disk)
        # A private mount namespace, so that the tiny disk is seen by the
        # program alone and goes away with it.
        script = """
            mount -t tmpfs -o size=64k tmpfs "$1" || exit 97
            cd "$1" && shift
            dd if=/dev/zero of=fill bs=4096 2>/dev/null
            "$@"
            status=$?
            ls -A > "$LISTING"
            exit $status
        """
        command = ["unshare", "--mount", "--propagation", "private",
                   "sh", "-c", script, "sh", disk] + PROGRAM
        try:
            result = subprocess.run(
                command, input=b"Eva\nano\nx\nne\n", capture_output=True,
                timeout=120, env=dict(os.environ, LISTING=listing))
        except FileNotFoundError:
            self.skipTest("no unshare command")
        if result.returncode == 97 or not os.path.exists(listing):
            self.skipTest("cannot mount a private tmpfs here: " +
                          result.stderr.decode(errors="replace").strip())
        self.assertEqual(result.returncode, 1)
        self.assertRegex(result.stderr,
                         rb"\Apostavy: [^\n]*x\.txt: No space left on device\n\Z")
        with open(listing) as f:
            self.assertEqual(f.read().split(), ["fill"])

    def test_folder_not_writable(self):
        if WINDOWS:
            self.skipTest("Wine's prefix belongs to one user")
        if not hasattr(os, "geteuid") or os.geteuid() != 0:
            self.skipTest("needs root to run the program as another user")
        if shutil.which("setpriv") is None:
            self.skipTest("no setpriv command")
        # The program is copied where the other user can surely run it.
        shared = os.path.join(self.cwd, "bin")
        os.mkdir(shared)
        os.chmod(self.cwd, 0o755)
        os.chmod(shared, 0o755)
        program = shutil.copy(PROGRAM[-1], shared)
        os.chmod(program, 0o755)
        folder = os.path.join(self.cwd, "read-only")
        os.mkdir(folder, 0o755)
        command = ["setpriv", "--reuid=65534", "--regid=65534",
                   "--clear-groups", "--"] + PROGRAM[:-1] + [program]
        probe = subprocess.run(command, input=b"Eva\nne\nne\n",
                               capture_output=True, cwd=folder, timeout=120)
        if probe.returncode != 0:
            self.skipTest("cannot run the program as another user: " +
                          probe.stderr.decode(errors="replace").strip())
        result = subprocess.run(command, input=b"Eva\nano\nx\nne\n",
                                capture_output=True, cwd=folder, timeout=120)
        self.assertEqual(result.returncode, 1)
        self.assertRegex(result.stderr,
                         rb"\Apostavy: [^\n]*x\.txt: Permission denied\n\Z")
        self.assertEqual(os.listdir(folder), [])

    def test_out_of_memory(self):
        if WINDOWS or SANITIZED or len(PROGRAM) > 1:
            # An emulator's own address space counts against the limit too.
            self.skipTest("needs a limit on the program's address space")

        def limit():
            resource.setrlimit(resource.RLIMIT_AS, (256 << 20, 256 << 20))

        answers = b"x" * (300 << 20) + b"\nano\nx\nne\n"
        result = subprocess.run(PROGRAM, input=answers, capture_output=True,
                                cwd=self.cwd, timeout=120, preexec_fn=limit)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, "postavy: nedostatek paměti\n".encode())
        self.assertEqual(os.listdir(self.cwd), [])

    def session(self, count):
        """Runs `count` characters through one run; returns the program's
        peak resident memory in KiB, or None where it can't be read."""
        names = [f"Postava {i}" for i in range(count)]
        answers = "".join(f"{name}\nne\nano\n" for name in names)
        answers = answers[:-len("ano\n")]
        output_path = os.path.join(self.cwd, f"out{count}")
        with open(output_path, "wb") as out:
            process = subprocess.Popen(PROGRAM, stdin=subprocess.PIPE,
                                       stdout=out, cwd=self.cwd)
            process.stdin.write(answers.encode())
            process.stdin.flush()
            peak = None
            # The peak is read while the program waits at its last question.
            status = f"/proc/{process.pid}/status"
            if not WINDOWS and os.path.exists(status):
                self.wait_for_last_question(process, output_path, count)
                with open(status) as f:
                    peak = int(re.search(r"VmHWM:\s*(\d+)", f.read())[1])
            process.stdin.write(b"ne\n")
            process.stdin.close()
            self.assertEqual(process.wait(timeout=300), 0)
        with open(output_path, "rb") as f:
            self.assertEqual(len(sheets_in(self, f.read(), names)), count)
        return peak

    def wait_for_last_question(self, process, output_path, count):
        for _ in range(30000):
            with open(output_path, "rb") as f:
                output = f.read()
            if output.count(JMENO) == count and output.endswith(DALSI):
                return
            self.assertIsNone(process.poll(), "the program ended early")
            time.sleep(0.01)
        self.fail("the program did not reach its last question")

    def test_long_session_keeps_its_memory(self):
        short = self.session(10)
        long = self.session(5000)
        if short is None or SANITIZED:
            return  # the sheets were checked; memory says nothing here
        # Generous, yet a few hundred bytes kept per character would show.
        self.assertLess(long, short * 1.3 + 512, (short, long))

def strace_or_skip(test, under_wine=False):
    """Skips `test` unless strace can trace a program here; under Wine, only
    a test that says it can be shown there runs."""
    if WINDOWS and not under_wine:
        test.skipTest("Wine makes the program's system calls its own way")
    if SANITIZED:
        test.skipTest("the sanitizers' runtime makes calls of its own")
    if shutil.which("strace") is None:
        test.skipTest("no strace command")
    probe = subprocess.run(["strace", "-qq", "-o", os.devnull, "true"],
                           capture_output=True)
    if probe.returncode != 0:
        test.skipTest("strace cannot trace here: " +
                      probe.stderr.decode(errors="replace").strip())


class Durability(InFolder):
    """A saved sheet is whole and on the disk, whatever fails or interrupts
    the save; faults are injected with strace."""

    def setUp(self):
        super().setUp()
        strace_or_skip(self, under_wine=self._testMethodName in (
            "test_a_failed_sync_under_wine_leaves_no_file",))

    def on(self, name):
        """strace's options that aim it at the file `name` in the folder."""
        return ["-P", name, "-P", os.path.join(self.cwd, name)]

    def traced(self, options, answers, **kwargs):
        """Runs the program under strace with `options`."""
        return subprocess.run(
            ["strace", "-f", "-qq", "-o", os.devnull] + options + ["--"] +
            PROGRAM,
            input=answers, capture_output=True, cwd=self.cwd, timeout=120,
            **kwargs)

    def read(self, name):
        with open(os.path.join(self.cwd, name), "rb") as f:
            return f.read()

    def test_interrupted_calls_are_retried(self):
        answers = os.path.join(self.cwd, "answers")
        output = os.path.join(self.cwd, "output")
        with open(answers, "wb") as f:
            f.write(b"Eva\nano\na\nano\nAda\nano\nb\nne\n")
        with open(answers, "rb") as stdin, open(output, "wb") as stdout:
            result = subprocess.run(
                ["strace", "-qq", "-o", os.devnull,
                 "-e", "inject=read:error=EINTR:when=1+2",
                 "-e", "inject=write:error=EINTR:when=1+2",
                 "-P", answers, "-P", output, "--"] + PROGRAM,
                stdin=stdin, stdout=stdout, stderr=subprocess.PIPE,
                cwd=self.cwd, timeout=120)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        out = self.read("output")
        first, second = sheets_in(self, out, ["Eva", "Ada"])
        self.assertEqual(out, JMENO + first + b"\n" + ULOZIT + SOUBOR + DALSI +
                         JMENO + second + b"\n" + ULOZIT + SOUBOR + DALSI)
        self.assertEqual(self.read("a.txt"), first)
        self.assertEqual(self.read("b.txt"), second)

    def log_path(self):
        """A path for strace's log, outside the folder the program saves to."""
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        return os.path.join(folder.name, "log")

    def faulty(self, faults, answers):
        """Runs the program with the calls that `faults` names failing;
        see porucha.c."""
        if WINDOWS or PORUCHA is None:
            self.skipTest("needs the fault library for this program")
        env = dict(os.environ, LD_PRELOAD=PORUCHA, PORUCHA=faults)
        return subprocess.run(PROGRAM, input=answers, capture_output=True,
                              cwd=self.cwd, timeout=120, env=env)

    def test_a_failed_save_leaves_no_file(self):
        # The first character is saved whole; the save of the second fails,
        # on the unnamed file or on the temporary one that stands in for it.
        tmpfile = f"tmpfile:{errno.EOPNOTSUPP},"
        cases = [
            (f"write:{errno.EIO}:2", "Input/output error"),
            (f"write:{errno.ENOSPC}:2", "No space left on device"),
            (f"write:{errno.EDQUOT}:2", "Disk quota exceeded"),
            # A write that takes nothing, and would be tried for ever.
            ("write0:1:2", "Input/output error"),
            (f"fsync:{errno.EIO}:2", "Input/output error"),
            (f"linkat:{errno.EIO}:2", "Input/output error"),
            (tmpfile + f"fsync:{errno.EIO}:2", "Input/output error"),
            (tmpfile + f"link:{errno.EIO}:2", "Input/output error"),
            (tmpfile + f"link:{errno.ENOSPC}:2", "No space left on device"),
        ]
        for faults, reason in cases:
            with self.subTest(faults=faults):
                for name in os.listdir(self.cwd):
                    os.remove(os.path.join(self.cwd, name))
                result = self.faulty(faults,
                                     b"Eva\nano\na\nano\nAda\nano\nx\nne\n")
                self.assertEqual(result.returncode, 1)
                self.assertEqual(
                    result.stderr,
                    f"postavy: nelze zapsat x.txt: {reason}\n".encode())
                [sheet, _] = sheets_in(self, result.stdout, ["Eva", "Ada"])
                self.assertEqual(os.listdir(self.cwd), ["a.txt"])
                self.assertEqual(self.read("a.txt"), saved(sheet))

    def test_a_failed_sync_under_wine_leaves_no_file(self):
        # Wine syncs with fsync() and has its own words for the error; the
        # second sync of the run is the second save's.
        if not WINDOWS:
            self.skipTest("the Windows program only")
        result = self.traced(
            ["-e", "inject=fsync,fdatasync:error=EIO:when=2+"],
            b"Eva\nano\na\nano\nAda\nano\nx\nne\n")
        self.assertEqual(result.returncode, 1)
        self.assertRegex(result.stderr,
                         rb"\Apostavy: nelze zapsat x\.txt: [^\n]+\n\Z")
        [sheet, _] = sheets_in(self, result.stdout, ["Eva", "Ada"])
        self.assertEqual(os.listdir(self.cwd), ["a.txt"])
        self.assertEqual(self.read("a.txt"), saved(sheet))

    def test_a_file_size_limit_fails_the_save(self):
        with open(os.path.join(self.cwd, "a.txt"), "wb") as f:
            f.write(b"saved earlier")

        def limit():
            resource.setrlimit(resource.RLIMIT_FSIZE, (100, 100))

        result = subprocess.run(PROGRAM, input=b"Eva\nano\na\nx\nne\n",
                                capture_output=True, cwd=self.cwd,
                                timeout=120, preexec_fn=limit)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr,
                         b"postavy: nelze zapsat x.txt: File too large\n")
        self.assertEqual(os.listdir(self.cwd), ["a.txt"])
        self.assertEqual(self.read("a.txt"), b"saved earlier")

    def test_a_removal_that_fails_is_reported(self):
        # What stays is named as it is: an incomplete sheet under its name,
        # or the temporary file.
        no_tmpfile = f"tmpfile:{errno.EOPNOTSUPP},"
        to_direct = no_tmpfile + f"link:{errno.EPERM},renameat2:{errno.EINVAL},"
        eio = "nelze zapsat x.txt: Input/output error; "
        tmp = r"\.x\.txt\.[0-9a-f]{16}\.tmp"
        cannot = "zůstal na disku, nelze ho smazat: Operation not permitted"
        cases = [
            (no_tmpfile + f"fsync:{errno.EIO},unlink:{errno.EPERM}",
             f"{eio}dočasný soubor {tmp} {cannot}", [tmp]),
            (no_tmpfile + f"fsync:{errno.EIO},unlink:{errno.EIO}",
             f"{eio}dočasný soubor {tmp} zůstal na disku, nelze ho smazat: "
             "Input/output error", [tmp]),
            # The name was taken meanwhile, or the save went on the next
            # way: the temporary file that stayed is reported all the same.
            (no_tmpfile + f"link:{errno.EEXIST},unlink:{errno.EPERM}",
             f"dočasný soubor {tmp} {cannot}", [tmp]),
            (to_direct + f"unlink:{errno.EPERM}",
             f"dočasný soubor {tmp} {cannot}", [tmp]),
            # Written under its name, where writing failed.
            (to_direct + f"fsync:{errno.EIO}:2,unlink:{errno.EPERM}:2",
             f"{eio}neúplný soubor x.txt {cannot}", ["x.txt"]),
        ]
        for faults, message, listing in cases:
            with self.subTest(faults=faults):
                for name in os.listdir(self.cwd):
                    os.remove(os.path.join(self.cwd, name))
                result = self.faulty(faults, b"Eva\nano\nx\nne\n")
                self.assertEqual(result.returncode, 1)
                self.assertRegex(result.stderr.decode(),
                                 r"\Apostavy: " + message + r"\n\Z")
                names = sorted(os.listdir(self.cwd))
                self.assertEqual(len(names), len(listing), names)
                for name, pattern in zip(names, listing):
                    self.assertRegex(name, r"\A" + pattern + r"\Z")

    def faulty_case(self, faults, action, answers=b"Eva\nano\nx\nne\n",
                    sig=None):
        """Runs the program in an empty folder with `faults` and the action
        `action` (see porucha.c), with a file "other" to rename; the result
        and the sheet shown."""
        if WINDOWS or PORUCHA is None:
            self.skipTest("needs the fault library for this program")
        for name in os.listdir(self.cwd):
            os.remove(os.path.join(self.cwd, name))
        with open(os.path.join(self.cwd, "other"), "wb") as f:
            f.write(b"other")
        env = dict(os.environ, LD_PRELOAD=PORUCHA, PORUCHA=faults,
                   PORUCHA_UVNITR=action)
        result = subprocess.run(PROGRAM, input=answers, capture_output=True,
                                cwd=self.cwd, timeout=120, env=env,
                                preexec_fn=signals_as_by_default)
        [sheet] = sheets_in(self, result.stdout, ["Eva"])
        return result, sheet

    def assert_listing(self, patterns):
        names = sorted(n for n in os.listdir(self.cwd) if n != "other")
        self.assertEqual(len(names), len(patterns), names)
        for name, pattern in zip(names, patterns):
            self.assertRegex(name, r"\A" + pattern + r"\Z")

    def test_a_sheet_with_its_name_is_never_removed(self):
        # Once the sheet has its name, whatever fails, the name keeps it, or
        # what someone else renamed onto it meanwhile; the message says so.
        no_tmpfile = f"tmpfile:{errno.EOPNOTSUPP},"
        to_direct = no_tmpfile + f"link:{errno.EPERM},renameat2:{errno.EINVAL},"
        tmp = r"\.x\.txt\.[0-9a-f]{16}\.tmp"
        saved_but = "postava je celá uložena v x.txt, ale "
        power = saved_but + ("název nemusí přežít výpadek napájení: "
                             "Input/output error")
        renamed = "fsyncdir:1:rename=other>x.txt"
        cases = [
            # The new name is not synced: the folder's sync fails, or, where
            # the folder can't be opened, the file's second sync, or closing.
            (f"fsyncdir:{errno.EIO}", "", power, ["x.txt"], "sheet"),
            (no_tmpfile + f"fsyncdir:{errno.EIO}", "", power, ["x.txt"],
             "sheet"),
            (f"opendir:{errno.EACCES},fsync:{errno.EIO}:2", "", power,
             ["x.txt"], "sheet"),
            (f"close:{errno.EIO}", "", power, ["x.txt"], "sheet"),
            (to_direct + f"fsyncdir:{errno.EIO}", "", power, ["x.txt"],
             "sheet"),
            (f"fsyncdir:{errno.EIO}", renamed, power, ["x.txt"], "other"),
            # The temporary file stays, beside the sheet under its name.
            (no_tmpfile + f"unlink:{errno.EIO}", "",
             saved_but + f"dočasný soubor {tmp} zůstal na disku, nelze ho "
             "smazat: Input/output error", [tmp, "x.txt"], "sheet"),
            (no_tmpfile + f"unlink:{errno.EPERM},fsyncdir:{errno.EIO}", "",
             power + f"; dočasný soubor {tmp} zůstal na disku, nelze ho "
             "smazat: Operation not permitted", [tmp, "x.txt"], "sheet"),
            # Someone removed it first: nothing stayed, nothing failed.
            (no_tmpfile, "unlink:1:remove", None, ["x.txt"], "sheet"),
            # The last resort, created under its name, fails writing; only
            # what it made is removed.
            (to_direct + f"write:{errno.ENOSPC}:2", "",
             "nelze zapsat x.txt: No space left on device", [], None),
            (to_direct + f"write:{errno.ENOSPC}:2",
             "write:2:rename=other>x.txt",
             "nelze zapsat x.txt: No space left on device; x.txt mezitím "
             "nahradil jiný soubor, který zůstal, jak byl", ["x.txt"],
             "other"),
            (to_direct + f"write:{errno.ENOSPC}:2", "write:2:remove",
             "nelze zapsat x.txt: No space left on device", [], None),
        ]
        for faults, action, message, listing, holds in cases:
            with self.subTest(faults=faults, action=action):
                result, sheet = self.faulty_case(faults, action)
                if message is None:
                    self.assertEqual((result.returncode, result.stderr),
                                     (0, b""))
                else:
                    self.assertEqual(result.returncode, 1)
                    self.assertRegex(result.stderr.decode(),
                                     r"\Apostavy: " + message + r"\n\Z")
                self.assert_listing(listing)
                if holds is not None:
                    self.assertEqual(self.read("x.txt"), b"other"
                                     if holds == "other" else saved(sheet))

    def test_an_interrupt_held_in_a_failing_save_waits_for_its_message(self):
        if WINDOWS:
            self.skipTest("POSIX signals")
        tmp = r"\.x\.txt\.[0-9a-f]{16}\.tmp"
        no_tmpfile = f"tmpfile:{errno.EOPNOTSUPP},"
        cases = [
            (f"fsync:{errno.EIO}", "fsync", "nelze zapsat x.txt: "
             "Input/output error", []),
            (f"fsyncdir:{errno.EIO}", "fsyncdir", "postava je celá uložena "
             "v x.txt, ale název nemusí přežít výpadek napájení: "
             "Input/output error", ["x.txt"]),
            (no_tmpfile + f"fsync:{errno.EIO},unlink:{errno.EIO}", "unlink",
             f"nelze zapsat x.txt: Input/output error; dočasný soubor {tmp} "
             "zůstal na disku, nelze ho smazat: Input/output error", [tmp]),
        ]
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            for faults, call, message, listing in cases:
                with self.subTest(signal=sig.name, faults=faults):
                    result, _ = self.faulty_case(
                        faults, f"{call}:1:raise={int(sig)}")
                    self.assertEqual(result.returncode, -sig)
                    self.assertRegex(result.stderr.decode(),
                                     r"\Apostavy: " + message + r"\n\Z")
                    self.assert_listing(listing)

    def test_an_interrupted_call_of_a_save_is_made_again(self):
        # EINTR once, at each call of each way of saving; close is not made
        # again, since the descriptor is gone whatever it says.
        no_tmpfile = f"tmpfile:{errno.EOPNOTSUPP},"
        ways = ["", no_tmpfile, no_tmpfile + f"link:{errno.EPERM},",
                no_tmpfile + f"link:{errno.EPERM},renameat2:{errno.EINVAL},"]
        calls = ["tmpfile", "create", "write", "fsync", "link", "linkat",
                 "renameat2", "unlink", "opendir", "fsyncdir"]
        for way in ways:
            for call in calls:
                for which in (1, 2):
                    if f"{call}:" in way:
                        continue
                    faults = way + f"{call}:{errno.EINTR}:{which}:1"
                    with self.subTest(faults=faults):
                        result, sheet = self.faulty_case(faults, "")
                        self.assertEqual((result.returncode, result.stderr),
                                         (0, b""))
                        self.assert_listing(["x.txt"])
                        self.assertEqual(self.read("x.txt"), saved(sheet))

    def test_a_path_the_shell_can_make_is_saved_without_proc(self):
        # 4,085 bytes, within what a path may be; its temporary name would
        # not be, and the save goes on the next way.
        folders = "/".join(["d" * 250] * 16)
        base = folders + "/" + "x" * 65
        self.assertEqual(len(base + ".txt"), 4085)
        os.makedirs(os.path.join(self.cwd, folders))
        self.addCleanup(shutil.rmtree, os.path.join(self.cwd, "d" * 250))
        result = self.faulty(f"tmpfile:{errno.EOPNOTSUPP}",
                             b"Eva\nano\n" + base.encode() + b"\nne\n")
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        [sheet] = sheets_in(self, result.stdout, ["Eva"])
        folder = os.open(self.cwd, os.O_RDONLY)
        self.addCleanup(os.close, folder)
        saved_file = os.open(base + ".txt", os.O_RDONLY, dir_fd=folder)
        with os.fdopen(saved_file, "rb") as f:
            self.assertEqual(f.read(), saved(sheet))

    def test_the_name_is_given_only_to_a_synced_file(self):
        # Each way of saving, as a file system that lacks what the one before
        # needs gets it: the calls on the file, its temporary name (tmp), its
        # final name (x) and its folder (.), in their order.
        # The new name is synced with its folder, or, where the folder
        # can't be opened, by syncing the file again.
        no_tmpfile = f"tmpfile:{errno.EOPNOTSUPP}"
        then_fsync = ["open .", "fsync", "close", "close"]
        cases = [
            ("", ["tmpfile", "write", "fsync", "linkat x"] + then_fsync),
            (no_tmpfile, ["open tmp", "write", "fsync", "link tmp x",
                          "unlink tmp"] + then_fsync),
            (no_tmpfile + f",link:{errno.EPERM}",
             ["open tmp", "write", "fsync", "renameat2 tmp x"] + then_fsync),
            (no_tmpfile + f",link:{errno.EPERM},renameat2:{errno.EINVAL}",
             ["open tmp", "write", "fsync", "close", "unlink tmp", "open x",
              "write", "fsync"] + then_fsync),
            (f"opendir:{errno.EACCES}",
             ["tmpfile", "write", "fsync", "linkat x", "fsync", "close"]),
        ]
        for faults, calls in cases:
            with self.subTest(faults=faults):
                for name in os.listdir(self.cwd):
                    os.remove(os.path.join(self.cwd, name))
                traced, result = self.traced_calls(faults,
                                                   b"Eva\nano\nx\nne\n")
                self.assertEqual((result.returncode, result.stderr), (0, b""))
                self.assertEqual(traced, calls)
                self.assertEqual(os.listdir(self.cwd), ["x.txt"])
                self.assertEqual(
                    os.stat(os.path.join(self.cwd, "x.txt")).st_mode & 0o777,
                    0o666 & ~umask())

    def traced_calls(self, faults, answers):
        """The save's calls, as save_calls() gives them, with `faults`;
        and the result."""
        log = self.log_path()
        env = dict(os.environ)
        if faults:
            if WINDOWS or PORUCHA is None:
                self.skipTest("needs the fault library")
            env.update(LD_PRELOAD=PORUCHA, PORUCHA=faults)
        result = self.traced(["-o", log, "-e", "trace=%file,%desc"], answers,
                             env=env)
        with open(log) as f:
            return save_calls(f.read()), result

    def test_what_a_failed_save_removed_is_synced(self):
        cases = [
            (f"write:{errno.EIO}", ["tmpfile", "close", "open .", "fsync",
                                    "close"]),
            (f"tmpfile:{errno.EOPNOTSUPP},fsync:{errno.EIO}",
             ["open tmp", "write", "close", "unlink tmp", "open .", "fsync",
              "close"]),
        ]
        for faults, calls in cases:
            with self.subTest(faults=faults):
                traced, result = self.traced_calls(faults,
                                                   b"Eva\nano\nx\nne\n")
                self.assertEqual(result.returncode, 1)
                self.assertEqual(traced, calls)
                self.assertEqual(os.listdir(self.cwd), [])

    def test_a_name_in_a_folder_is_synced_with_that_folder(self):
        os.mkdir(os.path.join(self.cwd, "d"))
        log = self.log_path()
        result = self.traced(["-o", log, "-e", "trace=open,openat"],
                             b"Eva\nano\nd/x\nne\n")
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        with open(log) as f:
            synced = re.findall(r'"([^"]*)", O_RDONLY\|O_CLOEXEC\|O_DIRECTORY',
                                f.read())
        self.assertEqual(synced, ["d"])
        self.assertEqual(os.listdir(os.path.join(self.cwd, "d")), ["x.txt"])
        # A name in / is made in /; the link fails, so nothing stays there.
        # qemu-user puts its own root in place of /.
        if len(PROGRAM) > 1:
            return
        result = self.traced(["-o", log, "-e", "trace=open,openat,link,linkat",
                              "-e", "inject=link,linkat:error=EIO"],
                             b"Eva\nano\n/postavy-test-x\nne\n")
        self.assertEqual(result.returncode, 1)
        with open(log) as f:
            self.assertRegex(f.read(), r'open(at)?\((AT_FDCWD, )?"/", '
                             r'[^)]*O_TMPFILE')
        self.assertFalse(os.path.exists("/postavy-test-x.txt"))

    def start_save_held_in_its_sync(self, answers, faults="",
                                    log=os.devnull):
        """Starts the program, under strace writing `log`, and waits until
        the save has written the file and is held before its sync; returns
        strace's process, the program's pid and a function that lets the
        save go on."""
        if PORUCHA is None:
            self.skipTest("needs the fault library for this program")
        held = os.path.join(os.path.dirname(self.log_path()), "held")
        env = dict(os.environ, LD_PRELOAD=PORUCHA, PORUCHA=faults,
                   PORUCHA_PAUZA=held)
        tracer = subprocess.Popen(
            ["strace", "-f", "-qq", "-o", log, "-e", "trace=%file,%desc",
             "--"] + PROGRAM, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.PIPE, cwd=self.cwd, env=env,
            preexec_fn=signals_as_by_default)
        tracer.stdin.write(answers)
        tracer.stdin.flush()
        deadline = time.monotonic() + 60
        while not os.path.isdir(held):
            self.assertLess(time.monotonic(), deadline)
            self.assertIsNone(tracer.poll())
            time.sleep(0.01)
        return tracer, child_of(tracer.pid), lambda: os.rmdir(held)

    def finish(self, tracer):
        """The tracer's exit status and output, once the program has ended."""
        out, err = tracer.communicate(timeout=60)
        return tracer.returncode, out, err

    def test_a_kill_during_the_save_leaves_nothing(self):
        if WINDOWS:
            self.skipTest("POSIX signals")
        for sig in (signal.SIGKILL, signal.SIGQUIT, signal.SIGUSR1,
                    signal.SIGALRM):
            with self.subTest(signal=sig.name):
                tracer, pid, _ = self.start_save_held_in_its_sync(
                    b"Eva\nano\nx\nne\n")
                os.kill(pid, sig)
                code, _, _ = self.finish(tracer)
                self.assertEqual(code, -sig)
                self.assertEqual(os.listdir(self.cwd), [])
                code, _, err = run(b"Eva\nano\nx\nne\n", self.cwd)
                self.assertEqual((code, err), (0, b""))
                self.assertEqual(os.listdir(self.cwd), ["x.txt"])
                os.remove(os.path.join(self.cwd, "x.txt"))

    def test_a_kill_leaves_at_most_the_temporary_file(self):
        # Where the file system has no unnamed files.
        if WINDOWS:
            self.skipTest("POSIX signals")
        tracer, pid, _ = self.start_save_held_in_its_sync(
            b"Eva\nano\nx\nne\n", faults=f"tmpfile:{errno.EOPNOTSUPP}")
        os.kill(pid, signal.SIGKILL)
        self.finish(tracer)
        [name] = os.listdir(self.cwd)
        self.assertRegex(name, r"\A\.x\.txt\.[0-9a-f]{16}\.tmp\Z")

    def test_an_interrupt_waits_for_the_name_and_the_folder(self):
        if WINDOWS:
            self.skipTest("POSIX signals")
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                log = self.log_path()
                tracer, pid, go_on = self.start_save_held_in_its_sync(
                    b"Eva\nano\nx\nne\n", log=log)
                os.kill(pid, sig)
                time.sleep(0.1)
                go_on()
                code, out, _ = self.finish(tracer)
                self.assertEqual(code, -sig)
                self.assertEqual(os.listdir(self.cwd), ["x.txt"])
                [sheet] = sheets_in(self, out, ["Eva"])
                self.assertEqual(self.read("x.txt"), sheet)
                with open(log) as f:
                    traced = save_calls(f.read(), until_killed=True)
                self.assertEqual(traced, ["tmpfile", "write", "fsync",
                                          "linkat x", "open .", "fsync",
                                          "close", "close", "killed"])
                os.remove(os.path.join(self.cwd, "x.txt"))

    def test_a_file_made_at_the_name_meanwhile_is_kept(self):
        for faults in ["", f"tmpfile:{errno.EOPNOTSUPP}"]:
            with self.subTest(faults=faults):
                for name in os.listdir(self.cwd):
                    os.remove(os.path.join(self.cwd, name))
                tracer, _, go_on = self.start_save_held_in_its_sync(
                    b"Eva\nano\nx\n", faults=faults)
                with open(os.path.join(self.cwd, "x.txt"), "wb") as f:
                    f.write(b"keep me")
                go_on()
                tracer.stdin.write(b"y\nne\n")
                code, out, err = self.finish(tracer)
                self.assertEqual((code, err), (0, b""))
                [sheet] = sheets_in(self, out, ["Eva"])
                self.assertEqual(out, JMENO + sheet + b"\n" + ULOZIT +
                                 SOUBOR + EXISTUJE + DALSI)
                self.assertEqual(sorted(os.listdir(self.cwd)),
                                 ["x.txt", "y.txt"])
                self.assertEqual(self.read("x.txt"), b"keep me")
                self.assertEqual(self.read("y.txt"), sheet)


def save_calls(log, until_killed=False):
    """The calls of a save in strace's `log`, one word each, with what they
    name: the temporary file (tmp), the final name x.txt (x) or the folder
    (.). Calls on the standard streams, and those before the first prompt,
    are left out."""
    calls = []
    started = False
    for line in log.splitlines():
        line = re.sub(r"^\d+ +", "", line)
        if "+++ killed by" in line:
            calls.append("killed")
            continue
        match = re.match(r"(\w+)\((.*)", line)
        if match is None:
            continue
        name, rest = match.groups()
        if name == "write" and rest.startswith("1,"):
            started = True
        if not started or re.match(r"[012][,)]", rest) or "/dev/" in rest:
            continue
        if name in ("openat", "open"):
            if "O_TMPFILE" in rest:
                calls.append("tmpfile")
            elif ".tmp\"" in rest:
                calls.append("open tmp")
            elif '"x.txt"' in rest:
                calls.append("open x")
            elif '"."' in rest:
                calls.append("open .")
            continue
        if name in ("write", "fsync", "fdatasync", "close"):
            calls.append("fsync" if name == "fdatasync" else name)
        elif name in ("link", "linkat", "renameat2", "rename", "unlink"):
            named = ["tmp" if n.endswith(".tmp") else
                     "x" if n == "x.txt" else n
                     for n in re.findall(r'"([^"]*)"', rest)
                     if not n.startswith("/proc/")]
            calls.append(" ".join([name] + named))
    return calls


def umask():
    """This process's file mode creation mask, which the program gets."""
    mask = os.umask(0)
    os.umask(mask)
    return mask


def signals_as_by_default():
    """Undoes what a shell does to a command it starts in the background,
    which ignores Ctrl+C and Ctrl+\\, and keeps a core dump out of the
    test's folder."""
    for sig in (signal.SIGINT, signal.SIGQUIT):
        signal.signal(sig, signal.SIG_DFL)
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def child_of(pid):
    """The one child process of `pid`."""
    with open(f"/proc/{pid}/task/{pid}/children") as f:
        [child] = f.read().split()
    return int(child)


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

def utf16(text, order):
    """`text` as a UTF-16 file of byte order `order` ("le" or "be"), with its
    byte-order mark, as PowerShell and Notepad save it."""
    if order == "le":
        return b"\xff\xfe" + text.encode("utf-16-le", "surrogatepass")
    return b"\xfe\xff" + text.encode("utf-16-be", "surrogatepass")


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
                         (1, b"postavy: nelze \xc4\x8d\xc3\xadst standardn\xc3"
                             b"\xad vstup: Is a directory\n"))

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
                             "výstup: Broken pipe\n".encode())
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


def wait_with_cpu_time(process):
    """Waits for `process`; its exit status and the CPU seconds it used."""
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    return process.returncode, usage.ru_utime + usage.ru_stime


class Windows(InFolder):
    """What only the Windows program does."""

    def setUp(self):
        super().setUp()
        if not WINDOWS:
            self.skipTest("the Windows program only")

    def test_a_colon_after_the_drive_is_refused(self):
        # On NTFS, `name:stream` would write into a hidden stream of `name`.
        for base in ["Postava: Eva", "eva.txt:x", "a:b:c"]:
            with self.subTest(base=base):
                with open(os.path.join(self.cwd, "eva.txt"), "wb") as f:
                    f.write(b"keep me")
                code, out, err = run(f"Eva\nano\n{base}\nne\n".encode(),
                                     self.cwd)
                self.assertEqual(code, 1)
                self.assertEqual(
                    err, "postavy: nelze vytvořit soubor: název obsahuje "
                    "dvojtečku, která ve Windows označuje datový proud\n"
                    .encode())
                self.assertTrue(out.endswith(SOUBOR), out)
                self.assertEqual(os.listdir(self.cwd), ["eva.txt"])
                with open(os.path.join(self.cwd, "eva.txt"), "rb") as f:
                    self.assertEqual(f.read(), b"keep me")

    def test_a_drive_letter_is_a_path_like_any_other(self):
        # Wine shows the root of the Unix file system as drive Z:.
        folder = "Z:" + self.cwd.replace("/", "\\")
        for base in [folder + "\\a", "\\\\?\\" + folder + "\\b"]:
            with self.subTest(base=base):
                code, _, err = run(f"Eva\nano\n{base}\nne\n".encode(),
                                   self.cwd)
                self.assertEqual((code, err), (0, b""))
        self.assertEqual(sorted(os.listdir(self.cwd)), ["a.txt", "b.txt"])

    def test_a_name_longer_than_windows_takes_is_too_long(self):
        # 255 UTF-16 units are the most a name may have; Wine would say of a
        # longer one only that it is not found.
        code, _, err = run(("Eva\nano\n" + "x" * 251 + "\nne\n").encode(),
                           self.cwd)
        self.assertEqual((code, err), (0, b""))
        code, _, err = run(("Eva\nano\n" + "y" * 252 + "\nne\n").encode(),
                           self.cwd)
        self.assertEqual(code, 1)
        self.assertRegex(err.decode(), r"\Apostavy: nelze vytvořit y{252}\.txt: "
                         r"[^\n]*too long[^\n]*\n\Z")
        self.assertEqual(os.listdir(self.cwd), ["x" * 251 + ".txt"])

    def test_device_names_are_taken(self):
        # On Windows 10, nul.txt is the null device: a save there would be
        # lost and reported as done.
        code, out, err = run(b"Eva\nano\nnul\ncon\nCOM1\nAux \nx\nne\n",
                             self.cwd)
        self.assertEqual((code, err), (0, b""))
        self.assertTrue(out.endswith(SOUBOR + EXISTUJE * 4 + DALSI), out)
        self.assertEqual(os.listdir(self.cwd), ["x.txt"])

    def test_a_save_killed_in_its_sync_leaves_no_file_under_its_name(self):
        strace_or_skip(self, under_wine=True)
        tracer = subprocess.Popen(
            ["strace", "-f", "-qq", "-o", os.devnull, "-e",
             "inject=fsync,fdatasync:delay_enter=2000000:when=1", "--"] +
            PROGRAM, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, cwd=self.cwd)
        tracer.stdin.write(b"Eva\nano\nx\nne\n")
        tracer.stdin.flush()
        deadline = time.monotonic() + 60
        while not os.listdir(self.cwd):
            self.assertLess(time.monotonic(), deadline)
            time.sleep(0.01)
        os.kill(child_of(tracer.pid), signal.SIGKILL)
        tracer.stdin.close()
        tracer.wait(timeout=60)
        for name in os.listdir(self.cwd):
            self.assertRegex(name, r"\A\.x\.txt\.[0-9a-f]{16}\.tmp\Z")

    def test_the_manifest_declares_long_paths(self):
        with open(PROGRAM[-1], "rb") as f:
            program = f.read()
        self.assertRegex(program, rb"<longPathAware[^>]*>true</longPathAware>")


def fork_at_a_terminal(pty, cwd, term=None, output=None):
    """Starts the program in `cwd` with a new pseudo-terminal as its
    standard streams (standard output to the file `output`, if given) and
    TERM set to `term`, if given; returns its pid and the terminal's other
    end."""
    pid, terminal = pty.fork()
    if pid == 0:
        try:
            os.chdir(cwd)
            if term is not None:
                os.environ["TERM"] = term
            if output is not None:
                os.dup2(os.open(output, os.O_WRONLY | os.O_CREAT | os.O_TRUNC),
                        1)
            os.execvp(PROGRAM[0], PROGRAM)
        finally:
            os._exit(127)
    return pid, terminal


def read_to_the_end(pid, terminal):
    """What the program started by fork_at_a_terminal shows until it ends
    (two minutes at most), its exit status and the processor seconds it
    used; the terminal is closed then."""
    shown = b""
    while select.select([terminal], [], [], 120)[0]:
        try:
            piece = os.read(terminal, 65536)
        except OSError:
            break
        if not piece:
            break
        shown += piece
    _, status, usage = os.wait4(pid, 0)
    os.close(terminal)
    return (shown, os.waitstatus_to_exitcode(status),
            usage.ru_utime + usage.ru_stime)


class Terminal(InFolder):
    """The program at a terminal that it leaves to edit lines itself, as a
    person types to it: the Windows program then reads and writes through
    the console's UTF-16 interface."""

    def start_at_a_terminal(self):
        """Starts the program in the test's folder with a pseudo-terminal as
        its standard streams; returns its pid and the terminal's other end."""
        try:
            import pty
        except ImportError:
            self.skipTest("no pseudo-terminals here")
        # The terminal's own line editing; Editing tests the program's.
        return fork_at_a_terminal(pty, self.cwd,
                                  None if WINDOWS else "dumb")

    def test_czech_typed_at_a_terminal(self):
        pid, terminal = self.start_at_a_terminal()
        import termios
        shown = b""

        def clean(text):
            return re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]|\r", b"", text)

        def wait_for(prompt):
            nonlocal shown
            deadline = time.monotonic() + 120
            # A console may draw a prompt's trailing space as a cursor move.
            while prompt.rstrip() not in clean(shown):
                self.assertLess(time.monotonic(), deadline, clean(shown))
                ready, _, _ = select.select([terminal], [], [], 0.1)
                if ready:
                    try:
                        shown += os.read(terminal, 65536)
                    except OSError:
                        break

        def wait_for_raw_mode():
            # Wine's console reads the terminal raw, once it has set it so;
            # keys typed before then would be cooked by the terminal.
            deadline = time.monotonic() + 120
            while termios.tcgetattr(terminal)[3] & termios.ICANON:
                self.assertLess(time.monotonic(), deadline)
                time.sleep(0.05)

        for prompt, answer in [(JMENO, "Šárka"), (ULOZIT, "ano"),
                               (SOUBOR, "Šárka"), (DALSI, "ne")]:
            wait_for(prompt)
            if WINDOWS:
                wait_for_raw_mode()
            os.write(terminal, answer.encode() + b"\r")
        _, status = os.waitpid(pid, 0)
        os.close(terminal)
        self.assertEqual(os.waitstatus_to_exitcode(status), 0, clean(shown))
        self.assertIn("\nŠárka\n=====\nMaximální stáří: ".encode(),
                      clean(shown))
        with open(os.path.join(self.cwd, "Šárka.txt"), "rb") as f:
            saved_sheet = f.read()
        match = KARTA.fullmatch(saved_sheet.replace(LINE_END, b"\n"))
        self.assertIsNotNone(match, saved_sheet)
        check_sheet(self, match, "Šárka")

    def windows_console(self, steps, status=0):
        """Runs the Windows program at a console, writing each step's keys
        once its text has been shown; what it showed, without the console's
        controls, once it has ended with `status`."""
        if not WINDOWS:
            self.skipTest("the program's own editor serves elsewhere")
        import termios
        pid, terminal = self.start_at_a_terminal()
        shown = b""

        def clean():
            return re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]|\r", b"", shown)

        def wait_for(text):
            nonlocal shown
            deadline = time.monotonic() + 120
            while text not in clean():
                self.assertLess(time.monotonic(), deadline, clean())
                ready, _, _ = select.select([terminal], [], [], 0.1)
                if ready:
                    shown += os.read(terminal, 65536)
            # Wine's console reads the terminal raw once it has set it so.
            while termios.tcgetattr(terminal)[3] & termios.ICANON:
                self.assertLess(time.monotonic(), deadline)
                time.sleep(0.05)

        for text, keys in steps:
            wait_for(text.rstrip())
            os.write(terminal, keys)
        rest, ended, _ = read_to_the_end(pid, terminal)
        shown += rest
        self.assertEqual(ended, status, clean())
        return clean()

    def test_tab_completes_a_folder_in_the_windows_console(self):
        os.mkdir(os.path.join(self.cwd, "slozka"))
        self.windows_console([(JMENO, b"Eva\r"), (ULOZIT, b"ano\r"),
                              (SOUBOR, b"sl\t"), (b"slozka\\", b"eva\r"),
                              (DALSI, b"ne\r")])
        self.assertEqual(os.listdir(os.path.join(self.cwd, "slozka")),
                         ["eva.txt"])

    def test_tab_elsewhere_is_dropped_in_the_windows_console(self):
        # At the end of the line and within it.
        shown = self.windows_console([
            (JMENO, b"Ev\ta\x1b[D\x1b[D\t\r"), (ULOZIT, b"ne\t\r"),
            (DALSI, b"ne\r")])
        self.assertIn(b"\nEva\n===\n", shown)
        self.assertNotIn(SOUBOR.rstrip(), shown)

    def test_ctrl_c_in_the_windows_console_ends_the_line(self):
        # The exit status is the low byte of STATUS_CONTROL_C_EXIT.
        shown = self.windows_console([(JMENO, b"Ev"), (b":Ev", b"\x03")],
                                     status=0x3A)
        self.assertTrue(shown.endswith(b"Ev\n"), shown)

    def test_the_windows_console_lists_names_below_the_one_prompt(self):
        for name in ("sobota.txt", "soubor.txt"):
            open(os.path.join(self.cwd, name), "wb").close()
        shown = self.windows_console([
            (JMENO, b"Eva\r"), (ULOZIT, b"ano\r"), (SOUBOR, b"so\t\t"),
            (b"sobota  soubor", b"bota\r"), (EXISTUJE, b"nova\r"),
            (DALSI, b"ne\r")])
        # The listing is followed by the question and the line, once.
        self.assertIn(b"sobota  soubor\n" + SOUBOR + b"so", shown)

    def test_end_of_input_at_a_terminal_starts_a_new_line(self):
        if WINDOWS:
            self.skipTest("a Windows console has no end-of-input key that "
                          "Wine passes on")
        pid, terminal = self.start_at_a_terminal()
        shown = b""
        while not shown.endswith(JMENO):
            shown += os.read(terminal, 65536)
        os.write(terminal, b"\x04")  # Ctrl+D
        rest, status, _ = read_to_the_end(pid, terminal)
        shown += rest
        self.assertEqual(status, 1)
        self.assertRegex(shown.replace(b"\r\n", b"\n"),
                         re.escape(JMENO) + rb"\npostavy: [^\n]+\n\Z")


class Editing(InFolder):
    """Answers typed at a terminal and edited by the program's own editor.
    tmux is the terminal: keys are sent to it and its screen read back."""

    def setUp(self):
        super().setUp()
        if WINDOWS:
            self.skipTest("the console's own editing serves on Windows")
        if shutil.which("tmux") is None:
            self.skipTest("no tmux command")
        aside = tempfile.TemporaryDirectory()
        self.addCleanup(aside.cleanup)
        self.aside = aside.name
        self.socket = f"postavy-{os.getpid()}-{id(self)}"
        self.addCleanup(subprocess.run, self.tmux("kill-server"),
                        capture_output=True)

    def tmux(self, *arguments):
        return ["tmux", "-L", self.socket, "-f", os.devnull] + list(arguments)

    def start(self, width=80, before="", after_a_second=False, shell="sh",
              home=None):
        """Starts the program in a terminal `width` columns wide, from an
        interactive `shell`, as a job of its own, after keeping the
        terminal's settings; or, given `before`, which may leave the
        terminal unfit for a shell, from a script that runs it first. Given
        `home`, that is the home folder."""
        program = shlex.join(PROGRAM)
        if after_a_second:
            program = "sleep 1; " + program
        aside = shlex.quote(self.aside)
        # The terminal's settings, and whether reading it blocks, as the
        # program left them.
        blocking = shlex.quote(sys.executable) + (
            " -c 'import os; print(os.get_blocking(0))'")
        self.after = (f"echo $? > {aside}/status; stty -g > {aside}/stty; "
                      f"{blocking} >> {aside}/stty; "
                      f"mv {aside}/stty {aside}/after")
        self.interactive = not before
        environment = "env PS1='$ '"
        if home is not None:
            environment += " HOME=" + shlex.quote(home)
        if self.interactive:
            command = f"{environment} {shell} -i"
        else:
            script = (f"{before} stty -g > {aside}/before; {program}; "
                      f"{self.after}; sleep 600")
            command = f"{environment} sh -c {shlex.quote(script)}"
        subprocess.run(self.tmux("new-session", "-d", "-x", str(width),
                                 "-y", "50", "-c", self.cwd, command),
                       check=True)
        if self.interactive:
            for count, line in enumerate((f"stty -g > {aside}/before",
                                          program), 1):
                self.wait_for("$ ", count)
                self.text(line)
                self.keys("Enter")

    def keys(self, *keys):
        subprocess.run(self.tmux("send-keys", "-t", "0") + list(keys),
                       check=True)

    def text(self, text):
        subprocess.run(self.tmux("send-keys", "-t", "0", "-l", text),
                       check=True)

    def paste(self, text):
        """Pastes `text` as a terminal does, bracketed where asked for."""
        subprocess.run(self.tmux("set-buffer", "--", text), check=True)
        subprocess.run(self.tmux("paste-buffer", "-p", "-t", "0"), check=True)

    def screen(self):
        """The screen and all that scrolled off it, wrapped rows joined."""
        return subprocess.run(
            self.tmux("capture-pane", "-p", "-J", "-S", "-", "-t", "0"),
            check=True, capture_output=True, text=True).stdout

    def cursor(self):
        shown = subprocess.run(
            self.tmux("display-message", "-p", "-t", "0",
                      "#{cursor_x} #{cursor_y}"),
            check=True, capture_output=True, text=True).stdout.split()
        return int(shown[0]), int(shown[1])

    def wait_for(self, text, count=1):
        deadline = time.monotonic() + 60
        while self.screen().count(text) < count:
            self.assertLess(time.monotonic(), deadline, self.screen())
            time.sleep(0.02)

    def answer(self, prompt, *keys, count=1):
        """Waits for the `count`-th `prompt`, then types `keys`: literal
        text, or tmux's names of keys in a tuple."""
        self.wait_for(prompt, count)
        for key in keys:
            if isinstance(key, tuple):
                self.keys(*key)
            else:
                self.text(key)

    def finish(self, prompts=3):
        """The program's exit status, once it has ended and the shell has
        shown its `prompts`-th prompt, after checking that it gave the
        terminal back as it found it."""
        if self.interactive:
            self.wait_for("$ ", prompts)
            self.text(self.after)
            self.keys("Enter")
        status = os.path.join(self.aside, "status")
        deadline = time.monotonic() + 60
        while not os.path.exists(os.path.join(self.aside, "after")):
            self.assertLess(time.monotonic(), deadline, self.screen())
            time.sleep(0.02)
        with open(os.path.join(self.aside, "before")) as before, \
                open(os.path.join(self.aside, "after")) as after:
            self.assertEqual(before.read() + "True\n", after.read(),
                             "stty -g, and reading blocks")
        with open(status) as f:
            return int(f.read())

    def sheet_names(self):
        return re.findall(r"\n\n([^\n]*)\n(=*)\nMaximální stáří", self.screen())

    def test_keys_edit_the_answer(self):
        self.start()
        jmeno, ulozit, dalsi = (p.decode() for p in (JMENO, ULOZIT, DALSI))
        enter = ("Enter",)
        self.answer(jmeno, "Evx", ("Left", "Left"), "a", ("End",), "!",
                    ("Home",), "<", enter)
        self.answer(ulozit, "ne", enter)
        self.answer(dalsi, "ano", enter)
        self.answer(jmeno, "xbc", ("Home", "DC"), "a", ("C-e",), "d",
                    ("C-a", "C-d", "C-k"), "Ada", ("C-b", "BSpace"), "v",
                    ("M-b",), "J", enter, count=2)
        self.answer(ulozit, "ne", enter, count=2)
        self.answer(dalsi, "ano", enter, count=2)
        # Up recalls the last name; Ctrl+W takes the word before the cursor.
        self.answer(jmeno, ("Up",), " Novak", ("C-w", "C-w"), "Ema",
                    ("C-Left", "C-u"), "Z", enter, count=3)
        self.answer(ulozit, "ne", enter, count=3)
        self.answer(dalsi, "ne", enter, count=3)
        self.assertEqual(self.finish(), 0)
        self.assertEqual(self.sheet_names(), [("<Eavx!", "======"),
                                              ("JAva", "===="),
                                              ("ZEma", "====")])

    def test_wide_characters_and_a_long_line(self):
        self.start(width=40)
        jmeno = JMENO.decode()
        self.answer(jmeno, "日本語", ("Left",))
        deadline = time.monotonic() + 60
        while self.cursor()[0] != len(jmeno) + 4:
            self.assertLess(time.monotonic(), deadline, self.cursor())
            time.sleep(0.02)
        self.text("x")
        self.wait_for(jmeno + "日本x語")
        self.keys("C-e", "C-u")
        # Wider than the window: the row scrolls to the cursor.
        long = "".join(chr(ord("a") + i % 26) for i in range(60))
        self.text(long)
        self.wait_for(long[-20:])
        row = self.screen().rstrip("\n").split("\n")[-1]
        self.assertLessEqual(len(row), 39, row)
        self.assertTrue(long.endswith(row.strip()[1:]), row)
        # A narrower window, and the row follows (SIGWINCH): the cursor's
        # row shows the end of the line within the new width.
        subprocess.run(self.tmux("resize-window", "-t", "0", "-x", "30"),
                       check=True)
        deadline = time.monotonic() + 60
        while True:
            rows = subprocess.run(
                self.tmux("capture-pane", "-p", "-t", "0"), check=True,
                capture_output=True, text=True).stdout.split("\n")
            row = rows[self.cursor()[1]].rstrip()
            if len(row) <= 29 and long.endswith(row):
                break
            self.assertLess(time.monotonic(), deadline, rows)
            time.sleep(0.02)
        self.keys("Home")
        self.wait_for(jmeno[:29])
        self.keys("Enter")
        # A prompt wider than the window scrolls too.
        self.answer("(ano/ne): ", "ne", ("Enter",))
        self.answer("(ano/ne): ", "ne", ("Enter",), count=2)
        self.assertEqual(self.finish(), 0)
        # Once answered, the row shows the prompt and the whole answer.
        self.assertIn(jmeno + long + "\n", self.screen())
        self.assertEqual(self.sheet_names(), [(long, "=" * 60)])

    def test_history_and_completion_of_file_names(self):
        os.mkdir(os.path.join(self.cwd, "slozka"))
        for name in ("soubor.txt", "sobota.txt"):
            with open(os.path.join(self.cwd, name), "wb") as f:
                f.write(b"keep me")
        self.start()
        soubor, existuje = SOUBOR.decode(), EXISTUJE.decode()
        enter = ("Enter",)
        self.answer(JMENO.decode(), "Eva", enter)
        self.answer(ULOZIT.decode(), "ano", enter)
        self.answer(soubor, "sl", ("Tab",))
        self.wait_for(soubor + "slozka/")
        # Each Tab reads the folder and lets it go.
        open_before = self.open_files()
        self.keys(*["Tab"] * 20)
        self.text("/")
        self.wait_for(soubor + "slozka//")
        self.assertEqual(self.open_files(), open_before)
        self.keys("C-u")
        self.text("so")
        self.keys("Tab", "Tab")
        self.wait_for("\nsobota  soubor\n")
        self.text("u")
        self.keys("Tab")
        self.wait_for(soubor + "soubor")
        self.keys("Enter")
        # The file question's history holds file names.
        self.answer(existuje, ("Up",), "2", enter)
        self.answer(DALSI.decode(), "ano", enter)
        self.answer(JMENO.decode(), ("Up",), "x", enter, count=2)
        self.answer(ULOZIT.decode(), ("Up",), enter, count=2)
        self.answer(soubor, ("Up", "Up", "Down"), enter, count=2)
        self.answer(existuje, "eva", enter, count=2)
        self.answer(DALSI.decode(), "ne", enter, count=2)
        self.assertEqual(self.finish(), 0)
        self.assertEqual(self.sheet_names(), [("Eva", "==="), ("Evax", "====")])
        self.assertEqual(sorted(os.listdir(self.cwd)),
                         ["eva.txt", "slozka", "sobota.txt", "soubor.txt",
                          "soubor2.txt"])
        self.assertTrue(self.read("soubor2.txt").startswith(b"\nEva\n===\n"))
        self.assertTrue(self.read("eva.txt").startswith(b"\nEvax\n====\n"))

    def read(self, name):
        with open(os.path.join(self.cwd, name), "rb") as f:
            return f.read()

    def open_files(self):
        """How many files the program (or its emulator) holds open."""
        pane = subprocess.run(
            self.tmux("display-message", "-p", "-t", "0", "#{pane_pid}"),
            capture_output=True, text=True, check=True).stdout.strip()
        [pid] = subprocess.run(["pgrep", "-P", pane], capture_output=True,
                               text=True, check=True).stdout.split()
        return len(os.listdir(f"/proc/{pid}/fd"))

    def test_pasted_answers_and_keys_typed_ahead(self):
        self.start(after_a_second=True)
        # Typed before the program has even started: the terminal holds
        # the keys, which the program's change of mode must keep.
        self.text("Eva")
        self.keys("Enter")
        self.answer(ULOZIT.decode(), "ano", ("Enter",))
        self.wait_for(SOUBOR.decode())
        # A pasted block answers as many questions as it has lines.
        self.paste("x\nano\n" + "Ž" * 3000 + "\nano\nz\nne\n")
        self.assertEqual(self.finish(prompts=3), 0)
        self.assertTrue(self.read("x.txt").startswith(b"\nEva\n===\n"))
        self.assertTrue(self.read("z.txt").startswith(
            ("\n" + "Ž" * 3000 + "\n" + "=" * 3000 + "\n").encode()))

    def signal_program(self, name):
        """Sends signal `name` to the shell's one child: the program, or
        its emulator."""
        pane = subprocess.run(
            self.tmux("display-message", "-p", "-t", "0", "#{pane_pid}"),
            capture_output=True, text=True, check=True).stdout.strip()
        subprocess.run(["pkill", f"-{name}", "-P", pane])

    def last_row(self):
        rows = subprocess.run(self.tmux("capture-pane", "-p", "-t", "0"),
                              check=True, capture_output=True,
                              text=True).stdout.rstrip("\n").split("\n")
        return rows[-1]

    def test_keys_typed_past_the_last_answer_are_left_for_the_shell(self):
        # bash's own editor takes a CR typed ahead as Enter.
        self.start(shell="bash --norc --noprofile")
        self.answer(JMENO.decode(), "Jan\rne\rne\recho OK\r")
        self.wait_for("$ echo OK\nOK\n")
        self.assertEqual(self.finish(prompts=4), 0)
        self.assertEqual(self.sheet_names(), [("Jan", "===")])

    def test_a_key_in_pieces_and_a_paste_with_controls(self):
        self.start()
        self.answer(JMENO.decode(), "Eva", "\x1b")
        # The rest of Left comes well within the wait for it.
        time.sleep(0.1)
        self.text("[DX")
        self.keys("Enter")
        self.answer(ULOZIT.decode(), "ne", ("Enter",))
        self.answer(DALSI.decode(), "ano", ("Enter",))
        self.wait_for(JMENO.decode(), 2)
        # A tab pasted is kept, an escape pasted is no key; the paste's end
        # marker, past the last answer, does not reach the shell.
        self.paste("Jo\tsef\x1b[D\nano\nb\nne\n")
        self.assertEqual(self.finish(), 0)
        self.assertEqual(self.sheet_names()[0], ("EvXa", "===="))
        self.assertTrue(self.read("b.txt").startswith(
            "\nJo\tsef\ufffd[D\n".encode()))

    def test_a_resize_during_a_paste_is_drawn(self):
        self.start(width=98)
        self.wait_for(JMENO.decode())
        self.text("\x1b[200~" + "x" * 90)
        subprocess.run(self.tmux("resize-window", "-t", "0", "-x", "40"),
                       check=True)
        self.text("yy\x1b[201~")
        self.keys("Home")
        # The row within the 40 columns, its last one left free.
        row = (JMENO.decode() + "x" * 90)[:39]
        deadline = time.monotonic() + 60
        while self.last_row() != row:
            self.assertLess(time.monotonic(), deadline, self.screen())
            time.sleep(0.02)
        # Wide enough again for the questions to be waited for whole.
        subprocess.run(self.tmux("resize-window", "-t", "0", "-x", "98"),
                       check=True)
        self.keys("Enter")
        self.answer(ULOZIT.decode(), "ne", ("Enter",))
        self.answer(DALSI.decode(), "ne", ("Enter",))
        self.assertEqual(self.finish(), 0)

    def test_completion_of_the_home_and_parent_folders(self):
        home = os.path.join(self.aside, "domov")
        os.makedirs(os.path.join(home, "postavy"))
        self.start(width=120, home=home)
        soubor, enter = SOUBOR.decode(), ("Enter",)
        self.answer(JMENO.decode(), "Eva", enter)
        self.answer(ULOZIT.decode(), "ano", enter)
        self.answer(soubor, "~/", ("Tab",))
        self.wait_for(soubor + home + "/postavy/")
        self.text("eva")
        self.keys("Enter")
        self.answer(DALSI.decode(), "ano", enter)
        self.answer(JMENO.decode(), "Ada", enter, count=2)
        self.answer(ULOZIT.decode(), "ano", enter, count=2)
        self.answer(soubor, "..", ("Tab",), count=2)
        self.wait_for(soubor + "../")
        self.text(os.path.basename(self.cwd) + "/ada")
        self.keys("Enter")
        self.answer(DALSI.decode(), "ne", enter, count=2)
        self.assertEqual(self.finish(), 0)
        self.assertTrue(os.path.exists(os.path.join(home, "postavy",
                                                    "eva.txt")))
        self.assertTrue(self.read("ada.txt").startswith(b"\nAda\n"))

    def test_a_listing_longer_than_the_window_is_asked_for(self):
        names = [f"{i:02}_" + "x" * 50 for i in range(60)]
        for name in names:
            open(os.path.join(self.cwd, name + ".txt"), "wb").close()
        self.start()
        soubor, enter = SOUBOR.decode(), ("Enter",)
        otazka = "Zobrazit všechny možnosti (60)? (ano/ne)"
        self.answer(JMENO.decode(), "Eva", enter)
        self.answer(ULOZIT.decode(), "ano", enter)
        self.answer(soubor, ("Tab", "Tab"))
        self.answer(otazka, "ne", enter)
        self.wait_for(soubor, 2)
        self.assertNotIn(names[0], self.screen())
        self.keys("Tab", "Tab")
        self.answer(otazka, "ano", enter, count=2)
        self.wait_for(soubor, 3)
        shown = self.screen()
        self.assertLess(shown.rindex(otazka), shown.index(names[0]))
        self.assertLess(shown.index(names[59]), shown.rindex(soubor))
        self.text("nova")
        self.keys("Enter")
        self.answer(DALSI.decode(), "ne", enter)
        self.assertEqual(self.finish(), 0)
        self.assertTrue(os.path.exists(os.path.join(self.cwd, "nova.txt")))

    def test_interrupt_keys_ignored_leave_the_line_alone(self):
        self.start(before="trap '' INT QUIT;")
        self.answer(JMENO.decode(), "E", ("C-c",), "v", ("C-\\",), "a")
        self.wait_for(JMENO.decode() + "Eva")
        self.keys("Enter")
        self.answer(ULOZIT.decode(), "ne", ("Enter",))
        self.answer(DALSI.decode(), "ne", ("Enter",))
        self.assertEqual(self.finish(), 0)
        self.assertEqual(self.sheet_names(), [("Eva", "===")])

    def test_a_stop_from_elsewhere_and_fg_go_on_editing(self):
        if len(PROGRAM) > 1:
            self.skipTest("qemu-user takes the stopping signal for itself")
        self.start()
        self.answer(JMENO.decode(), "Ev")
        self.wait_for(JMENO.decode() + "Ev")
        self.signal_program("TSTP")
        self.wait_for("Stopped")
        self.text("fg")
        self.keys("Enter")
        # Drawn again, and the keys are the editor's again.
        self.wait_for(JMENO.decode() + "Ev", count=2)
        self.keys("Left")
        self.text("X")
        self.keys("Enter")
        self.answer(ULOZIT.decode(), "ne", ("Enter",))
        self.answer(DALSI.decode(), "ne", ("Enter",))
        self.assertEqual(self.finish(prompts=4), 0)
        self.assertEqual(self.sheet_names(), [("EXv", "===")])

    def test_signals_give_the_terminal_back(self):
        cases = [(("C-c",), 130), (("C-\\",), 131), (("C-d",), 1),
                 (signal.SIGTERM, 128 + signal.SIGTERM),
                 (signal.SIGHUP, 128 + signal.SIGHUP)]
        for number, (how, status) in enumerate(cases):
            with self.subTest(how=how):
                # A terminal of its own for each.
                self.socket += f"-{number}"
                self.addCleanup(subprocess.run, self.tmux("kill-server"),
                                capture_output=True)
                for name in ("after", "status"):
                    if os.path.exists(os.path.join(self.aside, name)):
                        os.remove(os.path.join(self.aside, name))
                self.start()
                self.answer(JMENO.decode(), "Eva")
                self.wait_for(JMENO.decode() + "Eva")
                self.keys("C-u")
                deadline = time.monotonic() + 60
                while "Eva" in self.screen():
                    self.assertLess(time.monotonic(), deadline)
                    time.sleep(0.02)
                if isinstance(how, tuple):
                    self.keys(*how)
                else:
                    self.signal_program(how.name[3:])
                self.assertEqual(self.finish(), status)
                if status == 1:
                    # End of input starts its diagnostic on a new line.
                    self.assertRegex(self.screen(), re.escape(
                        JMENO.decode().rstrip()) + r" *\npostavy: [^\n]+\n")

    def test_what_the_terminal_is_sent(self):
        # The bytes as a terminal gets them: a key at the end of the line is
        # just that key, a lone Escape is dropped once waited for, a resize
        # draws the row once, a paste whose end never comes ends, and the
        # program waits for keys without using the processor.
        import fcntl
        import pty
        import struct
        import termios
        pid, terminal = fork_at_a_terminal(pty, self.cwd, "xterm")

        def resize(columns):
            fcntl.ioctl(terminal, termios.TIOCSWINSZ,
                        struct.pack("HHHH", 24, columns, 0, 0))

        def shown_until_quiet(quiet=0.3, first=None):
            # Waits `first` seconds for the first bytes, however slow the
            # machine; after them, `quiet` without any ends it.
            shown = b""
            wait = quiet if first is None else first
            while select.select([terminal], [], [], wait)[0]:
                try:
                    shown += os.read(terminal, 65536)
                except OSError:
                    break
                wait = quiet
            return shown

        def question(prompt):
            shown = b""
            deadline = time.monotonic() + 60
            while prompt not in shown:
                self.assertLess(time.monotonic(), deadline, shown)
                shown += shown_until_quiet()
            while termios.tcgetattr(terminal)[3] & termios.ICANON:
                self.assertLess(time.monotonic(), deadline)
                time.sleep(0.01)

        def written(keys, first=60):
            os.write(terminal, keys)
            return shown_until_quiet(first=first)

        resize(80)
        question(JMENO)
        for key in b"Eva":
            self.assertEqual(written(bytes([key])), bytes([key]))
        # Three times the wait for the rest of a sequence, as a slow machine
        # may read the Escape late.
        self.assertEqual(written(b"\x1b", 1.5), b"")
        self.assertEqual(written(b"b"), b"b")
        os.write(terminal, b"\r")
        # The paste's end marker never comes; once input pauses, keys are
        # keys again and Backspace takes the x.
        question(ULOZIT)
        self.assertEqual(written(b"\x1b[200~anox"), b"anox")
        time.sleep(1.5)
        os.write(terminal, b"\x7f\r")
        question(SOUBOR)
        os.write(terminal, b"x\r")
        question(DALSI)
        resize(60)
        self.assertIn(DALSI.rstrip(), shown_until_quiet(first=60))
        for key in b"ne":
            self.assertEqual(written(bytes([key])), bytes([key]))
        # The last answer, pasted without an end: the program still ends.
        os.write(terminal, b"\x7f\x7f\x1b[200~ne\r")
        shown, status, cpu = read_to_the_end(pid, terminal)
        self.assertEqual(status, 0, shown)
        # Seconds of waiting for keys, not of polling for them.
        self.assertLess(cpu, 1.0)
        self.assertEqual(os.listdir(self.cwd), ["x.txt"])
        with open(os.path.join(self.cwd, "x.txt"), "rb") as f:
            self.assertIn(b"\nEvab\n====\n", f.read())

    def test_ctrl_c_stops_the_script_that_started_the_program(self):
        # As the terminal does: the whole foreground job gets the signal.
        self.start(before=":;")
        self.answer(JMENO.decode(), "Ev", ("C-c",))
        time.sleep(1)
        self.assertFalse(os.path.exists(os.path.join(self.aside, "status")),
                         "the script went on")

    def test_a_terminal_left_raw_and_without_echo(self):
        # Left also to stop output at Ctrl+S and to drop CR: neither may.
        self.start(before="stty raw -echo ixon igncr;")
        self.answer(JMENO.decode(), "E", ("C-s",), "va", ("Enter",))
        self.answer(ULOZIT.decode(), "ne", ("Enter",))
        self.answer(DALSI.decode(), "ne", ("Enter",))
        self.assertEqual(self.finish(), 0)
        self.assertEqual(self.sheet_names(), [("Eva", "===")])

    def test_ctrl_z_stops_the_program_and_fg_goes_on(self):
        self.start()
        self.answer(JMENO.decode(), "Ev", ("C-z",))
        self.wait_for("Stopped")
        self.text("fg")
        self.keys("Enter")
        # The prompt and the line typed so far come again.
        self.wait_for(JMENO.decode() + "Ev", count=2)
        self.answer(JMENO.decode() + "Ev", "a", ("Enter",), count=2)
        self.answer(ULOZIT.decode(), "ne", ("Enter",))
        self.answer(DALSI.decode(), "ne", ("Enter",))
        self.assertEqual(self.finish(prompts=4), 0)
        self.assertEqual(self.sheet_names(), [("Eva", "===")])

    def test_a_program_in_the_background_leaves_the_terminal_alone(self):
        # It stops, as any program does that would set the terminal up from
        # the background, and takes the terminal only once brought to the
        # foreground.
        if len(PROGRAM) > 1:
            self.skipTest("qemu-user takes the stopping signal for itself")
        subprocess.run(self.tmux("new-session", "-d", "-x", "80", "-y", "50",
                                 "-c", self.cwd, "env PS1='$ ' sh -i"),
                       check=True)
        aside = shlex.quote(self.aside)
        prompts = 0

        def command(line):
            nonlocal prompts
            prompts += 1
            self.wait_for("$ ", prompts)
            self.text(line)
            self.keys("Enter")

        command(f"stty -g > {aside}/before")
        command(shlex.join(PROGRAM) + " &")
        # The shell may show its next prompt before a slow start has got as
        # far as the terminal; it tells of the stop at the prompt after.
        deadline = time.monotonic() + 60
        while "Stopped" not in self.screen():
            self.assertLess(time.monotonic(), deadline, self.screen())
            command("jobs")
            time.sleep(0.2)
        command(f"stty -g > {aside}/meanwhile")
        while not os.path.exists(os.path.join(self.aside, "meanwhile")):
            self.assertLess(time.monotonic(), deadline)
            time.sleep(0.02)
        time.sleep(0.1)
        with open(os.path.join(self.aside, "before")) as before, \
                open(os.path.join(self.aside, "meanwhile")) as meanwhile:
            self.assertEqual(before.read(), meanwhile.read())
        command("fg")
        self.answer(JMENO.decode(), "Eva", ("Enter",))
        self.answer(ULOZIT.decode(), "ne", ("Enter",))
        self.answer(DALSI.decode(), "ne", ("Enter",))
        self.wait_for("$ ", prompts + 1)
        self.assertEqual(self.sheet_names(), [("Eva", "===")])

    def test_no_escape_sequence_where_nothing_is_edited(self):
        # A dumb terminal, and output to a file, get the plain reading.
        try:
            import pty
        except ImportError:
            self.skipTest("no pseudo-terminals here")
        output = os.path.join(self.aside, "output")
        for term, redirected in (("dumb", False), ("xterm", True)):
            with self.subTest(term=term, redirected=redirected):
                pid, terminal = fork_at_a_terminal(
                    pty, self.cwd, term, output if redirected else None)
                os.write(terminal, b"Eva\nne\nne\n")
                shown, status, _ = read_to_the_end(pid, terminal)
                self.assertEqual(status, 0)
                if redirected:
                    with open(output, "rb") as f:
                        shown = f.read()
                self.assertIn(b"\nEva\n===\n", shown.replace(b"\r\n", b"\n"))
                self.assertNotIn(b"\x1b", shown)


def check_groups(groups):
    """Fails unless every test is in one of `groups`, patterns as -k takes
    them: a test in none would never run."""
    loader = unittest.TestLoader()
    suite = loader.loadTestsFromModule(sys.modules[__name__])
    names = [test.id().split(".", 1)[1] for group in suite for test in group]
    alone = [name for name in names
             if not any(group in name for group in groups)]
    for name in alone:
        print(f"in no group: {name}")
    print(f"{len(names) - len(alone)} tests in groups, {len(alone)} in none")
    return 1 if alone else 0


def main():
    global PROGRAM, SANITIZED, WINDOWS, LINE_END, PORUCHA
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("--sanitized", action="store_true")
    parser.add_argument("--porucha")
    parser.add_argument("-k", dest="patterns", action="append")
    parser.add_argument("--groups", nargs="+")
    parser.add_argument("program", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    if options.groups:
        return check_groups(options.groups)
    if not options.program:
        parser.error("no program given")
    SANITIZED = options.sanitized
    PORUCHA = options.porucha and os.path.abspath(options.porucha)
    # Tests run in folders of their own, so paths are made absolute.
    PROGRAM = [os.path.abspath(arg) if os.path.exists(arg) else arg
               for arg in options.program]
    WINDOWS = any(arg.lower().endswith(".exe") for arg in PROGRAM)
    LINE_END = b"\r\n" if WINDOWS else b"\n"

    loader = unittest.TestLoader()
    loader.testNamePatterns = [f"*{p}*" for p in options.patterns or []]
    suite = loader.loadTestsFromModule(sys.modules[__name__])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    if not result.wasSuccessful():
        return 1
    return 77 if len(result.skipped) == result.testsRun else 0


if __name__ == "__main__":
    sys.exit(main())
