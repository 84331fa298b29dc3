"""What only the Windows program does."""

import os
import signal
import subprocess
import time

from base import (DALSI, EXISTUJE, InFolder, PROGRAM, SOUBOR, WINDOWS,
                  child_of, run, strace_or_skip)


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
