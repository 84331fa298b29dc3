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
                  lacking, mounted_by_path, signals_as_by_default,
                  strace_or_skip, umask, with_lf)


# Each way of saving, reached by making the ways before it fail as a file
# system that lacks what they need: no unnamed files; no link of the open
# file through /proc; no links by name (FAT); no renames that replace
# nothing.
NO_TMPFILE = f"tmpfile:{errno.EOPNOTSUPP},"
BY_NAME = NO_TMPFILE + f"linkat:{errno.EPERM},"
BY_RENAME = BY_NAME + f"link:{errno.EPERM},"
TO_DIRECT = BY_RENAME + f"renameat2:{errno.EINVAL},"
TMP = r"\.x\.txt\.[0-9a-f]{16}\.tmp"
EIO = "chyba vstupu či výstupu"
# What is said of another program's file at a name: come there meanwhile,
# or, given the name from the temporary one, come either way.
SOMEONE = ("je teď soubor jiného programu, který se tam mezitím dostal; "
           "program ho nezměnil ani nesmazal\\.")
GIVEN = ("je teď soubor jiného programu: buď se tam mezitím dostal, nebo mu "
         "ten název dal program, protože ho jiný program přejmenoval na "
         "dočasný název; program ho nezměnil ani nesmazal\\.")


def failed(reason):
    """The first sentence of a save that failed for `reason`."""
    return f"postavu nelze uložit do x\\.txt: {reason}; postava nebyla uložena\\."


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
        # A failed write or sync fails the save whatever its code: only the
        # naming step's own code chooses another way.
        cases = [
            (f"write:{errno.EIO}:2", EIO),
            (f"write:{errno.ENOSPC}:2", "na disku není dost místa"),
            (f"write:{errno.EDQUOT}:2", "překročena kvóta disku"),
            # A write that takes nothing, or that answers EAGAIN as a FUSE
            # server may, and would be tried for ever.
            ("write0:1:2", EIO),
            (f"write:{errno.EAGAIN}:2", "prostředek je dočasně nedostupný"),
            (f"fsync:{errno.EIO}:2", EIO),
            (f"linkat:{errno.EIO}:2", EIO),
            (NO_TMPFILE + f"fsync:{errno.EIO}:2", EIO),
            (NO_TMPFILE + f"linkat:{errno.EIO}:2", EIO),
            (BY_NAME + f"link:{errno.EIO}:2", EIO),
            (BY_NAME + f"link:{errno.ENOSPC}:2", "na disku není dost místa"),
            (BY_NAME + f"write:{errno.EPERM}:2", "operace není dovolena"),
            (BY_NAME + f"fsync:{errno.EPERM}:2", "operace není dovolena"),
            (BY_NAME + f"write:{errno.EEXIST}:2", "soubor již existuje"),
            (BY_NAME + f"fsync:{errno.EEXIST}:2", "soubor již existuje"),
            (BY_RENAME + f"write:{errno.EOPNOTSUPP}:2",
             "operace není podporována"),
            (BY_RENAME + f"fsync:{errno.ENOSYS}:2", "systém tuto funkci nemá"),
            (BY_RENAME + f"renameat2:{errno.EPERM}:2", "operace není dovolena"),
        ]
        for faults, reason in cases:
            with self.subTest(faults=faults):
                self.empty_folder()
                result = self.faulty(faults,
                                     b"Eva\nano\na\nano\nAda\nano\nx\nne\n")
                self.assertEqual(result.returncode, 1)
                self.assertEqual(
                    result.stderr.decode(), f"postavy: postavu nelze uložit "
                    f"do x.txt: {reason}; postava nebyla uložena.\n")
                [sheet, _] = sheets_in(self, result.stdout, ["Eva", "Ada"])
                self.assertEqual(os.listdir(self.cwd), ["a.txt"])
                self.assertEqual(self.read("a.txt"), saved(sheet))

    def test_a_failed_sync_under_wine_leaves_no_file(self):
        # Wine syncs with fsync() and has its own words for the error; the
        # third sync of the run is the second save's first, of its write.
        if not WINDOWS:
            self.skipTest("the Windows program only")
        result = self.traced(
            ["-e", "inject=fsync,fdatasync:error=EIO:when=3+"],
            b"Eva\nano\na\nano\nAda\nano\nx\nne\n", under_wine=True)
        self.assertEqual(result.returncode, 1)
        self.assertRegex(with_lf(result.stderr).decode(),
                         r"\Apostavy: postavu nelze uložit do x\.txt: [^\n]+; "
                         r"postava nebyla uložena\.\n\Z")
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
        self.assertEqual(result.stderr.decode(),
                         "postavy: postavu nelze uložit do x.txt: soubor by byl "
                         "větší, než je dovoleno; postava nebyla uložena.\n")
        self.assertEqual(os.listdir(self.cwd), ["a.txt"])
        self.assertEqual(self.read("a.txt"), b"saved earlier")

    def test_a_removal_that_fails_is_reported(self):
        # What stays is named as it is: an incomplete sheet under its name,
        # or the temporary file.
        cannot = "zůstal na disku, nelze ho smazat: operace není dovolena\\."
        cases = [
            (NO_TMPFILE + f"fsync:{errno.EIO},unlink:{errno.EPERM}",
             f"{failed(EIO)} Dočasný soubor {TMP} {cannot}", [TMP]),
            (NO_TMPFILE + f"fsync:{errno.EIO},unlink:{errno.EIO}",
             f"{failed(EIO)} Dočasný soubor {TMP} zůstal na disku, nelze ho "
             f"smazat: {EIO}\\.", [TMP]),
            # The name was taken meanwhile, or the save went on the next
            # way: the temporary file that stayed is reported all the same.
            (NO_TMPFILE + f"linkat:{errno.EEXIST},unlink:{errno.EPERM}",
             f"{failed('soubor již existuje')} Dočasný soubor {TMP} {cannot}",
             [TMP]),
            (TO_DIRECT + f"unlink:{errno.EPERM}",
             f"{failed('souborový systém takový název či operaci nepřijímá')}"
             f" Dočasný soubor {TMP} {cannot}", [TMP]),
            # Removed, but the folder not synced: it may come back.
            (NO_TMPFILE + f"fsync:{errno.EIO},fsyncdir:{errno.EIO}",
             f"{failed(EIO)} Smazaný soubor {TMP} se po výpadku napájení může "
             f"vrátit: {EIO}\\.", []),
            # A folder that can be written but not read can't be synced.
            (f"opendir:{errno.EACCES}," + NO_TMPFILE + f"fsync:{errno.EIO}",
             f"{failed(EIO)} Smazaný soubor {TMP} se po výpadku napájení může "
             "vrátit: přístup odepřen\\.", []),
            # Written under its name, where writing failed.
            (TO_DIRECT + f"fsync:{errno.EIO}:2,unlink:{errno.EPERM}:2",
             f"{failed(EIO)} Neúplný soubor x\\.txt {cannot}", ["x\\.txt"]),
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
        saved_as = "postava je celá uložena v x\\.txt"
        power = saved_as + (", ale název nemusí přežít výpadek napájení: "
                            f"{EIO}\\.")
        back = (f" Smazaný soubor {TMP} se po výpadku napájení může vrátit: "
                f"{EIO}\\.")
        renamed = "fsyncdir:1:rename=other>x.txt"
        someone = (" Pod názvem x\\.txt je teď soubor jiného programu, který "
                   "se tam mezitím dostal; program ho nezměnil ani "
                   "nesmazal\\.")
        cases = [
            # The new name is not synced: the folder's sync fails, or, where
            # the folder can't be read, the file's second sync; a temporary
            # file removed may come back.
            (f"fsyncdir:{errno.EIO}", "", power, ["x.txt"], "sheet"),
            (NO_TMPFILE + f"fsyncdir:{errno.EIO}", "", power + back,
             ["x.txt"], "sheet"),
            (f"opendir:{errno.EACCES},fsync:{errno.EIO}:2", "", power,
             ["x.txt"], "sheet"),
            (TO_DIRECT + f"fsyncdir:{errno.EIO}", "", power + back,
             ["x.txt"], "sheet"),
            (f"fsyncdir:{errno.EIO}", renamed, power, ["x.txt"], "other"),
            # The temporary file stays, beside the sheet under its name.
            (NO_TMPFILE + f"unlink:{errno.EIO}", "",
             saved_as + f"\\. Dočasný soubor {TMP} zůstal na disku, nelze ho "
             f"smazat: {EIO}\\.", [TMP, "x.txt"], "sheet"),
            (NO_TMPFILE + f"unlink:{errno.EPERM},fsyncdir:{errno.EIO}", "",
             power + f" Dočasný soubor {TMP} zůstal na disku, nelze ho "
             "smazat: operace není dovolena\\.", [TMP, "x.txt"], "sheet"),
            # A close after both syncs fails nothing: they said that the
            # sheet and its name are on the disk.
            (f"close:{errno.EIO}", "", None, ["x.txt"], "sheet"),
            (NO_TMPFILE + f"close:{errno.EIO}", "", None, ["x.txt"], "sheet"),
            # Someone removed it first: nothing stayed, nothing failed.
            (NO_TMPFILE, "unlink:1:remove", None, ["x.txt"], "sheet"),
            # Taken aside before it is checked, the temporary file is what
            # is removed: another program's file renamed onto the temporary
            # name as the removal comes stays.
            (NO_TMPFILE, "unlink:1:onto=other", None, [TMP, "x.txt"],
             "sheet"),
            # Linked, the name could not be looked at: the sheet is most
            # likely there, and only that can't be told.
            (BY_NAME + f"fstatat:{errno.EIO}:2:1", "",
             f"nelze zjistit, zda je postava uložena v x\\.txt: {EIO}\\.",
             ["x.txt"], "sheet"),
            # Renamed to the name, the temporary file left nothing behind to
            # look at.
            (BY_RENAME + f"fstatat:{errno.EIO}:3", "", None, ["x.txt"],
             "sheet"),
            # The last resort, created under its name, fails writing; only
            # what it made is removed.
            (TO_DIRECT + f"write:{errno.ENOSPC}:2", "",
             failed("na disku není dost místa"), [], None),
            (TO_DIRECT + f"write:{errno.ENOSPC}:2",
             "write:2:rename=other>x.txt",
             failed("na disku není dost místa") + someone, ["x.txt"],
             "other"),
            (TO_DIRECT + f"write:{errno.ENOSPC}:2", "write:2:remove",
             failed("na disku není dost místa"), [], None),
        ]
        for faults, action, message, listing, holds in cases:
            with self.subTest(faults=faults, action=action):
                result, sheet = self.faulty_case(faults, action)
                self.assert_outcome(result, message)
                self.assert_listing(listing)
                if holds is not None:
                    self.assertEqual(self.read("x.txt"), b"other"
                                     if holds == "other" else saved(sheet))

    def assert_outcome(self, result, message):
        """Checks that the run saved, saying nothing, where `message` is
        None, and else failed with the one line `message` (a pattern)."""
        if message is None:
            self.assertEqual((result.returncode, result.stderr), (0, b""))
        else:
            self.assertEqual(result.returncode, 1)
            self.assertRegex(result.stderr.decode(),
                             r"\Apostavy: " + message + r"\n\Z")

    def assert_holding(self, folder, listing, sheet):
        """Checks that `folder` holds a name for each pattern of `listing`,
        and nothing else, each holding what `listing` says: another
        program's file ("other") or `sheet`."""
        names = sorted(os.listdir(folder))
        self.assertEqual(len(names), len(listing), names)
        for name, (pattern, holds) in zip(names, sorted(listing.items())):
            self.assertRegex(name, r"\A" + pattern + r"\Z")
            with open(os.path.join(folder, name), "rb") as f:
                self.assertEqual(f.read(), b"other" if holds == "other" else
                                 saved(sheet), name)

    def test_what_gets_the_name_is_the_file_the_save_wrote(self):
        # Another program renames a file of its own onto the temporary name
        # between the sync and the naming, or onto the name itself after
        # it. Linux links no file that has lost its last name through /proc;
        # a name given by name is checked. Either way the save fails, and
        # what is someone else's is left as it is and said.
        cases = [
            (NO_TMPFILE, "linkat:1:onto=other",
             failed("soubor nebo složka mezitím zmizely") +
             f" Pod dočasným názvem {TMP} {SOMEONE}", {TMP: "other"}),
            (BY_NAME, "link:1:onto=other",
             failed_plain() + f" Pod názvem x\\.txt {GIVEN} Pod dočasným "
             f"názvem {TMP} {SOMEONE}", {TMP: "other", "x.txt": "other"}),
            (BY_RENAME, "renameat2:1:onto=other",
             failed_plain() + f" Pod názvem x\\.txt {GIVEN}",
             {"x.txt": "other"}),
            (BY_NAME, "fstatat:2:rename=other>x.txt",
             failed_plain() + f" Pod názvem x\\.txt {GIVEN}",
             {"x.txt": "other"}),
            # A file system served by path links what is at the temporary
            # name through /proc, and gives a file the identity of whatever
            # is at its name: what a name holds is told by its bytes.
            ("bypath," + NO_TMPFILE, "write:1:onto=other",
             failed_plain() + f" Pod názvem x\\.txt {GIVEN} Pod dočasným "
             f"názvem {TMP} {SOMEONE}", {TMP: "other", "x.txt": "other"}),
            ("bypath," + TO_DIRECT, "write:2:rename=other>x.txt",
             failed_plain() + f" Pod názvem x\\.txt {SOMEONE}",
             {"x.txt": "other"}),
        ]
        for faults, action, message, listing in cases:
            with self.subTest(faults=faults, action=action):
                result, sheet = self.faulty_case(faults, action)
                self.assert_outcome(result, message)
                if message is None:
                    listing = dict(listing, **{"x.txt": "sheet"})
                self.assert_holding(self.cwd, listing, sheet)

    def test_a_file_system_served_by_path(self):
        # As sshfs or rclone: no unnamed files, no renames that refuse to
        # replace, and a link of the open file that links whatever is at
        # its path. A second client's file renamed onto the temporary name
        # at the first write got the name, and the save said it succeeded.
        if WINDOWS:
            self.skipTest("the Windows program's row is in the windows group")
        # Without /proc (a mount namespace), the file is linked by the
        # temporary's name, and each name of a link is a node of its own
        # there: what the name holds says the save is whole.
        no_proc = ["unshare", "-m", "sh", "-c",
                   'mount -t tmpfs none /proc && exec "$@"', "sh"]
        cases = [
            ([], [], None, {"x.txt": "sheet"}),
            (["--no-links"], [], None, {"x.txt": "sheet"}),
            ([], no_proc, None, {"x.txt": "sheet"}),
            (["--onto-hidden", "other"], [],
             failed_plain() + f" Pod názvem x\\.txt {GIVEN} Pod dočasným "
             f"názvem {TMP} {SOMEONE}", {TMP: "other", "x.txt": "other"}),
        ]
        for options, before, message, listing in cases:
            with self.subTest(options=options, no_proc=bool(before)):
                if before and os.geteuid() != 0:
                    self.skipTest("a mount namespace is root's to make")
                if before and SANITIZED:
                    self.skipTest("the sanitizers' runtime needs /proc")
                backing, mount = mounted_by_path(self, *options)
                if "--onto-hidden" in options:
                    with open(os.path.join(backing, "other"), "wb") as f:
                        f.write(b"other")
                result = subprocess.run(before + PROGRAM,
                                        input=b"Eva\nano\nx\nne\n",
                                        capture_output=True, cwd=mount,
                                        timeout=120)
                [sheet] = sheets_in(self, result.stdout, ["Eva"])
                self.assert_outcome(result, message)
                self.assert_holding(backing, listing, sheet)

    def test_a_file_taken_aside_is_checked_before_it_is_removed(self):
        # The temporary name too long, the last resort takes the incomplete
        # file aside to check it: an interrupted check is made again, one
        # that can't be made names the file where it is, and someone
        # else's file that can't be put back is said to be theirs.
        direct = NO_TMPFILE + f"create:{errno.ENAMETOOLONG}:1:1,"
        no_room = failed("na disku není dost místa")
        cases = [
            (direct + f"write:{errno.ENOSPC}", "", no_room, []),
            (direct + f"write:{errno.ENOSPC},fstatat:{errno.EINTR}:2:1", "",
             no_room, []),
            (direct + f"write:{errno.ENOSPC},fstat:{errno.EINTR}:1:1", "",
             no_room, []),
            (direct + f"write:{errno.ENOSPC},fstatat:{errno.EIO}:2", "",
             no_room + f" Soubor {TMP} zůstal na disku; nelze zjistit, zda "
             f"je to soubor tohoto uložení: {EIO}\\.", [TMP]),
            (direct + f"write:{errno.ENOSPC},fstatat:{errno.ENOMEM}:2", "",
             no_room + f" Soubor {TMP} zůstal na disku; nelze zjistit, zda "
             "je to soubor tohoto uložení: nedostatek paměti\\.", [TMP]),
            (direct + f"write:{errno.ENOSPC},renameat2:{errno.EEXIST}:2",
             "write:1:rename=other>x.txt",
             no_room + " Soubor jiného programu, který se mezitím objevil "
             f"pod názvem x\\.txt, je teď v {TMP}; vrátit ho nelze: soubor "
             "již existuje\\.", [TMP]),
            # Where the hidden name is too long for the file system (eCryptfs
            # takes shorter names than others), it is checked and removed
            # by its name.
            (direct + f"write:{errno.ENOSPC},renameat2:{errno.ENAMETOOLONG}",
             "", no_room, []),
            # Where it can't be taken aside, it is not removed unchecked.
            (direct + f"write:{errno.ENOSPC},renameat2:{errno.ENOSPC}", "",
             no_room + " Neúplný soubor x\\.txt zůstal na disku, nelze ho "
             "smazat: na disku není dost místa\\.", ["x\\.txt"]),
            (direct + f"write:{errno.ENOSPC},renameat2:{errno.EPERM}", "",
             no_room + " Neúplný soubor x\\.txt zůstal na disku, nelze ho "
             "smazat: operace není dovolena\\.", ["x\\.txt"]),
            # Nor is another program's file that came meanwhile called the
            # save's.
            (direct + f"write:{errno.ENOSPC},renameat2:{errno.EPERM}",
             "write:1:rename=other>x.txt",
             no_room + " Pod názvem x\\.txt je teď soubor jiného programu, "
             "který se tam mezitím dostal; program ho nezměnil ani "
             "nesmazal\\.", ["x\\.txt"]),
        ]
        for faults, action, message, listing in cases:
            with self.subTest(faults=faults, action=action):
                result, _ = self.faulty_case(faults, action)
                self.assertEqual(result.returncode, 1)
                self.assertRegex(result.stderr.decode(),
                                 r"\Apostavy: " + message + r"\n\Z")
                self.assert_listing(listing)

    def test_nothing_is_allocated_between_a_creation_and_its_removal(self):
        # Memory that runs out once the incomplete file exists can't keep
        # the save from removing it, nor the message from saying why.
        if SANITIZED:
            self.skipTest("the sanitizers' allocator takes the fault "
                          "library's place")
        direct = NO_TMPFILE + f"create:{errno.ENAMETOOLONG}:1:1,"
        result, _ = self.faulty_case(direct + f"write:{errno.ENOSPC}",
                                     "create:2:nomem")
        self.assertEqual(result.returncode, 1)
        self.assertRegex(result.stderr.decode(), r"\Apostavy: " +
                         failed("na disku není dost místa") + r"\n\Z")
        self.assert_listing([])
        # Nor the message, which says what stayed where: a whole sheet
        # under its name and the temporary file that could not be removed.
        result, _ = self.faulty_case(NO_TMPFILE + f"unlink:{errno.EPERM}",
                                     "fsyncdir:1:nomem")
        self.assertEqual(result.returncode, 1)
        self.assertRegex(result.stderr.decode(),
                         r"\Apostavy: postava je celá uložena v x\.txt\. "
                         f"Dočasný soubor {TMP} zůstal na disku, nelze ho "
                         r"smazat: operace není dovolena\.\n\Z")
        self.assert_listing([TMP, "x\\.txt"])

    def test_an_interrupt_held_in_a_failing_save_waits_for_its_message(self):
        if WINDOWS:
            self.skipTest("POSIX signals")
        cases = [
            (f"fsync:{errno.EIO}", "fsync", failed(EIO), []),
            (f"fsyncdir:{errno.EIO}", "fsyncdir", "postava je celá uložena "
             "v x\\.txt, ale název nemusí přežít výpadek napájení: "
             f"{EIO}\\.", ["x.txt"]),
            (NO_TMPFILE + f"fsync:{errno.EIO},unlink:{errno.EIO}", "unlink",
             f"{failed(EIO)} Dočasný soubor {TMP} zůstal na disku, nelze ho "
             f"smazat: {EIO}\\.", [TMP]),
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
        ways = ["", NO_TMPFILE, BY_NAME, BY_RENAME, TO_DIRECT]
        calls = ["tmpfile", "create", "write", "fsync", "link", "linkat",
                 "renameat2", "unlink", "opendir", "fsyncdir", "fstatat",
                 "fstat"]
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
        swap = "swap=L>B"
        cases = [
            ("", f"fsync:1:{swap}", "L/x", None, {"A": ["x.txt"]}),
            (NO_TMPFILE, f"fsync:1:{swap}", "L/x", None, {"A": ["x.txt"]}),
            (BY_NAME, f"link:1:{swap}", "L/x", None, {"A": ["x.txt"]}),
            (NO_TMPFILE, "fsync:1:rename=f>g", "f/x", None, {"g": ["x.txt"]}),
            (BY_NAME + f"link:{errno.EIO}", "link:1:rename=f>g", "f/x",
             f"postavu nelze uložit do f/x.txt: {EIO}; postava nebyla "
             "uložena.", {"g": []}),
            # Only what the save made is removed, and only where it made it.
            (TO_DIRECT + f"write:{errno.ENOSPC}:2", f"write:2:{swap}", "L/x",
             "postavu nelze uložit do L/x.txt: na disku není dost místa; "
             "postava nebyla uložena.", {"A": []}),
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

    def test_a_folder_without_links_saves_by_renaming(self):
        # FAT refuses links with EPERM, FUSE file systems without them with
        # EOPNOTSUPP or ENOSYS: each is a folder to save in by a rename.
        for error in (errno.EPERM, errno.EOPNOTSUPP, errno.ENOSYS):
            with self.subTest(error=errno.errorcode[error]):
                self.empty_folder()
                result = self.faulty(
                    NO_TMPFILE + f"linkat:{error},link:{error}",
                    b"Eva\nano\nx\nne\n")
                self.assertEqual((result.returncode, result.stderr), (0, b""))
                [sheet] = sheets_in(self, result.stdout, ["Eva"])
                self.assertEqual(os.listdir(self.cwd), ["x.txt"])
                self.assertEqual(self.read("x.txt"), saved(sheet))

    def test_a_temporary_that_vanished_before_its_link_is_said_so(self):
        result = self.faulty(BY_NAME + f"link:{errno.ENOENT}",
                             b"Eva\nano\nx\nne\n")
        self.assertEqual(result.returncode, 1)
        self.assertRegex(result.stderr.decode(), r"\Apostavy: " + failed(
            "soubor nebo složka mezitím zmizely") + r"\n\Z")
        self.assertEqual(os.listdir(self.cwd), [])

    def test_a_folder_that_cant_be_opened_fails_the_save(self):
        # Out of descriptors or memory: nothing is made, and the save fails.
        cases = [(errno.EMFILE, "příliš mnoho otevřených souborů"),
                 (errno.ENFILE, "příliš mnoho otevřených souborů v systému"),
                 (errno.ENOMEM, "nedostatek paměti")]
        for error, reason in cases:
            with self.subTest(error=errno.errorcode[error]):
                result = self.faulty(f"opendir:{error}", b"Eva\nano\nx\nne\n")
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr.decode(),
                                 f"postavy: postavu nelze uložit do x.txt: "
                                 f"{reason}; postava nebyla uložena.\n")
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
        # Each name is read back before the save counts it the save's, and
        # before it removes it; the temporary name is taken aside first,
        # where the folder can rename without replacing.
        then_fsync = ["fsync", "close", "close"]
        checked = ["read x", "close"]
        tmp_checked = ["read tmp", "close"]
        tmp_aside = ["renameat2 tmp tmp"] + tmp_checked
        cases = [
            ("", ["open .", "tmpfile", "write", "fsync", "linkat x"] +
             checked + then_fsync),
            (NO_TMPFILE, ["open .", "open tmp", "write", "fsync", "linkat x"] +
             checked + tmp_aside + ["unlink tmp"] + then_fsync),
            # The calls made to fail are not made.
            (BY_NAME, ["open .", "open tmp", "write", "fsync", "link tmp x"] +
             checked + tmp_aside + ["unlink tmp"] + then_fsync),
            (BY_RENAME, ["open .", "open tmp", "write", "fsync",
                         "renameat2 tmp x"] + checked + then_fsync),
            (TO_DIRECT, ["open .", "open tmp", "write", "fsync"] +
             tmp_checked + ["close", "unlink tmp", "open x", "write",
                            "fsync"] + checked + then_fsync),
            (f"opendir:{errno.EACCES}",
             ["open .", "tmpfile", "write", "fsync", "linkat x"] + checked +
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
            (NO_TMPFILE + f"fsync:{errno.EIO}",
             ["open .", "open tmp", "write", "renameat2 tmp tmp", "read tmp",
              "close", "close", "unlink tmp", "fsync", "close"]),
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
                                          "fsync", "linkat x", "read x",
                                          "close", "fsync", "close", "close",
                                          "killed"])
                os.remove(os.path.join(self.cwd, "x.txt"))

    def test_a_file_made_at_the_name_meanwhile_is_kept(self):
        for faults in ["", NO_TMPFILE, BY_NAME, BY_RENAME, TO_DIRECT]:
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


def failed_plain():
    """The first sentence of a save that failed with no call failing."""
    return "postavu nelze uložit do x\\.txt; postava nebyla uložena\\."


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
            # A name opened to be read is read back, to be checked.
            verb = "read" if "O_RDONLY" in rest else "open"
            if "O_TMPFILE" in rest:
                calls.append("tmpfile")
            elif ".tmp\"" in rest:
                calls.append(verb + " tmp")
            elif '"x.txt"' in rest:
                calls.append(verb + " x")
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
