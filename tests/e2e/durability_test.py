"""What a save leaves on the disk when its calls fail, are interrupted or
are raced, and the order of its calls."""

import errno
import os
import re
import resource
import shutil
import signal
import subprocess
import tempfile
import time

from base import (SANITIZED, DALSI, EXISTUJE, InFolder, JMENO, PORUCHA, PROGRAM, SOUBOR,
                  ULOZIT, WINDOWS, child_of, run, saved, sheets_in,
                  lacking, signals_as_by_default, strace_or_skip, umask)


class Durability(InFolder):
    """A saved sheet is whole and on the disk, whatever fails or interrupts
    the save: the fault library makes the save's calls fail or does
    something within them, and strace, where a test needs it, interrupts
    calls and records their order."""

    def on(self, name):
        """strace's options that aim it at the file `name` in the folder."""
        return ["-P", name, "-P", os.path.join(self.cwd, name)]

    def traced(self, options, answers, under_wine=False, **kwargs):
        """Runs the program under strace with `options`."""
        strace_or_skip(self, under_wine)
        return subprocess.run(
            ["strace", "-f", "-qq", "-o", os.devnull] + options + ["--"] +
            PROGRAM,
            input=answers, capture_output=True, cwd=self.cwd, timeout=120,
            **kwargs)

    def test_interrupted_calls_are_retried(self):
        strace_or_skip(self)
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
        env = self.fault_environment(faults)
        return subprocess.run(PROGRAM, input=answers, capture_output=True,
                              cwd=self.cwd, timeout=120, env=env)

    def test_a_failed_save_leaves_no_file(self):
        # The first character is saved whole; the save of the second fails,
        # on the unnamed file or on the temporary one that stands in for it.
        tmpfile = f"tmpfile:{errno.EOPNOTSUPP},"
        cases = [
            (f"write:{errno.EIO}:2", "chyba vstupu či výstupu"),
            (f"write:{errno.ENOSPC}:2", "na disku není místo"),
            (f"write:{errno.EDQUOT}:2", "překročena kvóta disku"),
            # A write that takes nothing, and would be tried for ever.
            ("write0:1:2", "chyba vstupu či výstupu"),
            (f"fsync:{errno.EIO}:2", "chyba vstupu či výstupu"),
            (f"linkat:{errno.EIO}:2", "chyba vstupu či výstupu"),
            (tmpfile + f"fsync:{errno.EIO}:2", "chyba vstupu či výstupu"),
            (tmpfile + f"link:{errno.EIO}:2", "chyba vstupu či výstupu"),
            (tmpfile + f"link:{errno.ENOSPC}:2", "na disku není místo"),
        ]
        for faults, reason in cases:
            with self.subTest(faults=faults):
                self.empty_folder()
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
            b"Eva\nano\na\nano\nAda\nano\nx\nne\n", under_wine=True)
        self.assertEqual(result.returncode, 1)
        self.assertRegex(result.stderr,
                         rb"\Apostavy: nelze zapsat x\.txt: [^\n]+\n\Z")
        [sheet, _] = sheets_in(self, result.stdout, ["Eva", "Ada"])
        self.assertEqual(os.listdir(self.cwd), ["a.txt"])
        self.assertEqual(self.read("a.txt"), saved(sheet))

    def test_a_file_size_limit_fails_the_save(self):
        if WINDOWS:
            self.skipTest("Wine's server writes the file, not the program")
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
        eio = "nelze zapsat x.txt: chyba vstupu či výstupu; "
        tmp = r"\.x\.txt\.[0-9a-f]{16}\.tmp"
        cannot = "zůstal na disku, nelze ho smazat: Operation not permitted"
        cases = [
            (no_tmpfile + f"fsync:{errno.EIO},unlink:{errno.EPERM}",
             f"{eio}dočasný soubor {tmp} {cannot}", [tmp]),
            (no_tmpfile + f"fsync:{errno.EIO},unlink:{errno.EIO}",
             f"{eio}dočasný soubor {tmp} zůstal na disku, nelze ho smazat: "
             "chyba vstupu či výstupu", [tmp]),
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
                self.empty_folder()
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
        env = self.fault_environment(faults, action)
        self.empty_folder()
        with open(self.path("other"), "wb") as f:
            f.write(b"other")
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
                             "chyba vstupu či výstupu")
        renamed = "fsyncdir:1:rename=other>x.txt"
        cases = [
            # The new name is not synced: the folder's sync fails, or, where
            # the folder can't be read, the file's second sync.
            (f"fsyncdir:{errno.EIO}", "", power, ["x.txt"], "sheet"),
            (no_tmpfile + f"fsyncdir:{errno.EIO}", "", power, ["x.txt"],
             "sheet"),
            (f"opendir:{errno.EACCES},fsync:{errno.EIO}:2", "", power,
             ["x.txt"], "sheet"),
            (to_direct + f"fsyncdir:{errno.EIO}", "", power, ["x.txt"],
             "sheet"),
            (f"fsyncdir:{errno.EIO}", renamed, power, ["x.txt"], "other"),
            # The temporary file stays, beside the sheet under its name.
            (no_tmpfile + f"unlink:{errno.EIO}", "",
             saved_but + f"dočasný soubor {tmp} zůstal na disku, nelze ho "
             "smazat: chyba vstupu či výstupu", [tmp, "x.txt"], "sheet"),
            (no_tmpfile + f"unlink:{errno.EPERM},fsyncdir:{errno.EIO}", "",
             power + f"; dočasný soubor {tmp} zůstal na disku, nelze ho "
             "smazat: Operation not permitted", [tmp, "x.txt"], "sheet"),
            # A close after both syncs fails nothing: they said that the
            # sheet and its name are on the disk.
            (f"close:{errno.EIO}", "", None, ["x.txt"], "sheet"),
            (no_tmpfile + f"close:{errno.EIO}", "", None, ["x.txt"], "sheet"),
            # Someone removed it first: nothing stayed, nothing failed.
            (no_tmpfile, "unlink:1:remove", None, ["x.txt"], "sheet"),
            # The last resort, created under its name, fails writing; only
            # what it made is removed.
            (to_direct + f"write:{errno.ENOSPC}:2", "",
             "nelze zapsat x.txt: na disku není místo", [], None),
            (to_direct + f"write:{errno.ENOSPC}:2",
             "write:2:rename=other>x.txt",
             "nelze zapsat x.txt: na disku není místo; x.txt mezitím "
             "nahradil jiný soubor, který zůstal, jak byl", ["x.txt"],
             "other"),
            (to_direct + f"write:{errno.ENOSPC}:2", "write:2:remove",
             "nelze zapsat x.txt: na disku není místo", [], None),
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
             "chyba vstupu či výstupu", []),
            (f"fsyncdir:{errno.EIO}", "fsyncdir", "postava je celá uložena "
             "v x.txt, ale název nemusí přežít výpadek napájení: "
             "chyba vstupu či výstupu", ["x.txt"]),
            (no_tmpfile + f"fsync:{errno.EIO},unlink:{errno.EIO}", "unlink",
             f"nelze zapsat x.txt: chyba vstupu či výstupu; dočasný soubor {tmp} "
             "zůstal na disku, nelze ho smazat: chyba vstupu či výstupu", [tmp]),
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
        # 4,085 bytes, within what a path may be. The temporary name is
        # made in the folder, as short as any: the save takes the temporary
        # file's way, and never creates the file under its name.
        folders = "/".join(["d" * 250] * 16)
        base = folders + "/" + "x" * 65
        self.assertEqual(len(base + ".txt"), 4085)
        os.makedirs(os.path.join(self.cwd, folders))
        self.addCleanup(shutil.rmtree, os.path.join(self.cwd, "d" * 250))
        result = self.faulty(f"tmpfile:{errno.EOPNOTSUPP},create:{errno.EIO}:2",
                             b"Eva\nano\n" + base.encode() + b"\nne\n")
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        [sheet] = sheets_in(self, result.stdout, ["Eva"])
        folder = os.open(self.cwd, os.O_RDONLY)
        self.addCleanup(os.close, folder)
        saved_file = os.open(base + ".txt", os.O_RDONLY, dir_fd=folder)
        with os.fdopen(saved_file, "rb") as f:
            self.assertEqual(f.read(), saved(sheet))

    def test_a_save_stays_in_the_folder_it_began_in(self):
        # Within a call of the save, the link L to folder A is pointed at B,
        # or folder f is renamed to g; every step is made in the folder the
        # path named when the save began. B holds an x.txt of its own.
        no_tmpfile = f"tmpfile:{errno.EOPNOTSUPP}"
        to_direct = no_tmpfile + f",link:{errno.EPERM},renameat2:{errno.EINVAL}"
        swap = "swap=L>B"
        cases = [
            ("", f"fsync:1:{swap}", "L/x", None, {"A": ["x.txt"]}),
            (no_tmpfile, f"fsync:1:{swap}", "L/x", None, {"A": ["x.txt"]}),
            (no_tmpfile, f"link:1:{swap}", "L/x", None, {"A": ["x.txt"]}),
            (no_tmpfile, "fsync:1:rename=f>g", "f/x", None, {"g": ["x.txt"]}),
            (no_tmpfile + f",link:{errno.EIO}", "link:1:rename=f>g", "f/x",
             "nelze zapsat f/x.txt: chyba vstupu či výstupu", {"g": []}),
            # Only what the save made is removed, and only where it made it.
            (to_direct + f",write:{errno.ENOSPC}:2", f"write:2:{swap}", "L/x",
             "nelze zapsat L/x.txt: na disku není místo", {"A": []}),
        ]
        for faults, action, answer, message, listing in cases:
            with self.subTest(faults=faults, action=action):
                env = self.fault_environment(faults, action)
                work = tempfile.mkdtemp(dir=self.cwd)
                for folder in ("A", "B", "f"):
                    os.mkdir(os.path.join(work, folder))
                with open(os.path.join(work, "B", "x.txt"), "wb") as f:
                    f.write(b"B's own")
                os.symlink("A", os.path.join(work, "L"))
                result = subprocess.run(
                    PROGRAM, input=f"Eva\nano\n{answer}\nne\n".encode(),
                    capture_output=True, cwd=work, timeout=120, env=env)
                [sheet] = sheets_in(self, result.stdout, ["Eva"])
                if message is None:
                    self.assertEqual((result.returncode, result.stderr),
                                     (0, b""))
                else:
                    self.assertEqual(result.returncode, 1)
                    self.assertEqual(result.stderr.decode(),
                                     f"postavy: {message}\n")
                for folder, names in listing.items():
                    self.assertEqual(os.listdir(os.path.join(work, folder)),
                                     names, folder)
                    if names:
                        with open(os.path.join(work, folder, "x.txt"),
                                  "rb") as f:
                            self.assertEqual(f.read(), saved(sheet))
                self.assertEqual(os.listdir(os.path.join(work, "B")),
                                 ["x.txt"])
                with open(os.path.join(work, "B", "x.txt"), "rb") as f:
                    self.assertEqual(f.read(), b"B's own")

    def test_a_folder_that_cant_be_opened_fails_the_save(self):
        # Out of descriptors or memory: nothing is made, and the save fails.
        cases = [(errno.EMFILE, "příliš mnoho otevřených souborů"),
                 (errno.ENFILE, "Too many open files in system"),
                 (errno.ENOMEM, "Cannot allocate memory")]
        for error, reason in cases:
            with self.subTest(error=errno.errorcode[error]):
                result = self.faulty(f"opendir:{error}", b"Eva\nano\nx\nne\n")
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr.decode(),
                                 f"postavy: nelze vytvořit x.txt: {reason}\n")
                self.assertEqual(os.listdir(self.cwd), [])

    def test_a_save_where_proc_is_not_mounted(self):
        # The unnamed file is linked to its name through /proc; without it,
        # the save takes the temporary file's way.
        if WINDOWS:
            self.skipTest("the Wine server works outside the test's mount "
                          "namespace")
        if SANITIZED:
            self.skipTest("the sanitizers' runtime reads /proc")
        script = """
            mount -t tmpfs -o size=4k tmpfs /proc || exit 97
            "$@"
        """
        command = ["unshare", "--mount", "--propagation", "private",
                   "sh", "-c", script, "sh"] + PROGRAM
        try:
            result = subprocess.run(command, input=b"Eva\nano\nx\nne\n",
                                    capture_output=True, cwd=self.cwd,
                                    timeout=120)
        except FileNotFoundError:
            lacking(self, "unshare, from util-linux")
        if result.returncode == 97 or b"unshare:" in result.stderr:
            lacking(self, "root, to hide /proc: " +
                    result.stderr.decode(errors="replace").strip())
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        [sheet] = sheets_in(self, result.stdout, ["Eva"])
        self.assertEqual(os.listdir(self.cwd), ["x.txt"])
        self.assertEqual(self.read("x.txt"), saved(sheet))

    def test_the_name_is_given_only_to_a_synced_file(self):
        # Each way of saving, as a file system that lacks what the one before
        # needs gets it: the calls on the file, its temporary name (tmp), its
        # final name (x) and its folder (.), in their order.
        # The folder is opened first, and every call is made in it. The new
        # name is synced with its folder, or, where the folder can't be
        # read, by syncing the file again.
        no_tmpfile = f"tmpfile:{errno.EOPNOTSUPP}"
        then_fsync = ["fsync", "close", "close"]
        cases = [
            ("", ["open .", "tmpfile", "write", "fsync", "linkat x"] +
             then_fsync),
            (no_tmpfile, ["open .", "open tmp", "write", "fsync",
                          "link tmp x", "unlink tmp"] + then_fsync),
            (no_tmpfile + f",link:{errno.EPERM}",
             ["open .", "open tmp", "write", "fsync", "renameat2 tmp x"] +
             then_fsync),
            (no_tmpfile + f",link:{errno.EPERM},renameat2:{errno.EINVAL}",
             ["open .", "open tmp", "write", "fsync", "close", "unlink tmp",
              "open x", "write", "fsync"] + then_fsync),
            (f"opendir:{errno.EACCES}",
             ["open .", "tmpfile", "write", "fsync", "linkat x"] +
             then_fsync),
        ]
        for faults, calls in cases:
            with self.subTest(faults=faults):
                self.empty_folder()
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
        env = self.fault_environment(faults) if faults else None
        result = self.traced(["-o", log, "-e", "trace=%file,%desc"], answers,
                             env=env)
        with open(log) as f:
            return save_calls(f.read()), result

    def test_what_a_failed_save_removed_is_synced(self):
        cases = [
            (f"write:{errno.EIO}", ["open .", "tmpfile", "close", "fsync",
                                    "close"]),
            (f"tmpfile:{errno.EOPNOTSUPP},fsync:{errno.EIO}",
             ["open .", "open tmp", "write", "close", "unlink tmp", "fsync",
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
            self.assertRegex(f.read(), r'openat\(AT_FDCWD, "/", [^)]*'
                             r'O_DIRECTORY\) = (\d+)\n(.*\n)*?\d+ +openat\(\1, '
                             r'"\.", [^)]*O_TMPFILE')
        self.assertFalse(os.path.exists("/postavy-test-x.txt"))

    def start_save_held_in_its_sync(self, answers, faults="",
                                    log=os.devnull):
        """Starts the program, under strace writing `log`, and waits until
        the save has written the file and is held before its sync; returns
        strace's process, the program's pid and a function that lets the
        save go on."""
        strace_or_skip(self)
        held = os.path.join(os.path.dirname(self.log_path()), "held")
        env = self.fault_environment(faults, pause=held)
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

    def outcome(self, tracer):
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
                code, _, _ = self.outcome(tracer)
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
        self.outcome(tracer)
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
                code, out, _ = self.outcome(tracer)
                self.assertEqual(code, -sig)
                self.assertEqual(os.listdir(self.cwd), ["x.txt"])
                [sheet] = sheets_in(self, out, ["Eva"])
                self.assertEqual(self.read("x.txt"), sheet)
                with open(log) as f:
                    traced = save_calls(f.read(), until_killed=True)
                self.assertEqual(traced, ["open .", "tmpfile", "write",
                                          "fsync", "linkat x", "fsync",
                                          "close", "close", "killed"])
                os.remove(os.path.join(self.cwd, "x.txt"))

    def test_a_file_made_at_the_name_meanwhile_is_kept(self):
        for faults in ["", f"tmpfile:{errno.EOPNOTSUPP}"]:
            with self.subTest(faults=faults):
                self.empty_folder()
                tracer, _, go_on = self.start_save_held_in_its_sync(
                    b"Eva\nano\nx\n", faults=faults)
                with open(os.path.join(self.cwd, "x.txt"), "wb") as f:
                    f.write(b"keep me")
                go_on()
                tracer.stdin.write(b"y\nne\n")
                code, out, err = self.outcome(tracer)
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
        elif name in ("link", "linkat", "renameat2", "rename", "unlink",
                      "unlinkat"):
            named = ["tmp" if n.endswith(".tmp") else
                     "x" if n == "x.txt" else n
                     for n in re.findall(r'"([^"]*)"', rest)
                     if not n.startswith("/proc/")]
            # A link of a name, or a removal, whether relative to a folder
            # or not; a link through /proc keeps its own word.
            if name == "unlinkat" or (name == "linkat" and len(named) == 2):
                name = name[:-2]
            calls.append(" ".join([name] + named))
    return calls
