"""Limits a save or a session meets: a full disk, a folder the user may
not write or search, a sheet the user may not read back, no memory left,
a long session."""

import os
import re
import resource
import shutil
import subprocess
import time

from base import (DALSI, InFolder, JMENO, PROGRAM, SANITIZED, WINDOWS, run,
                  lacking, sheets_in)


class Limits(InFolder):
    """Limits a save or a session meets, which the user must be able to
    trust the program with."""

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
            lacking(self, "unshare, from util-linux")
        if result.returncode == 97 or not os.path.exists(listing):
            lacking(self, "root, to mount a private tmpfs: " +
                    result.stderr.decode(errors="replace").strip())
        self.assertEqual(result.returncode, 1)
        self.assertRegex(result.stderr.decode(),
                         r"\Apostavy: postavu nelze uložit do x\.txt: na disku "
                         r"není dost místa; postava nebyla uložena\.\n\Z")
        with open(listing) as f:
            self.assertEqual(f.read().split(), ["fill"])

    def as_another_user(self, folder):
        """The command that runs the program as nobody in `folder`, made
        here; skips where it can't."""
        if WINDOWS:
            self.skipTest("Wine's prefix belongs to one user")
        if not hasattr(os, "geteuid") or os.geteuid() != 0:
            lacking(self, "root, to run the program as another user")
        if shutil.which("setpriv") is None:
            lacking(self, "setpriv, from util-linux")
        # The program is copied where the other user can surely run it.
        shared = os.path.join(self.cwd, "bin")
        os.makedirs(shared, exist_ok=True)
        os.chmod(self.cwd, 0o755)
        os.chmod(shared, 0o755)
        program = shutil.copy(PROGRAM[-1], shared)
        os.chmod(program, 0o755)
        os.mkdir(folder, 0o755)
        command = ["setpriv", "--reuid=65534", "--regid=65534",
                   "--clear-groups", "--"] + PROGRAM[:-1] + [program]
        probe = subprocess.run(command, input=b"Eva\nne\nne\n",
                               capture_output=True, cwd=folder, timeout=120)
        if probe.returncode != 0:
            lacking(self, "the right to run the program as another user: " +
                    probe.stderr.decode(errors="replace").strip())
        return command

    def test_folder_not_writable(self):
        folder = os.path.join(self.cwd, "read-only")
        command = self.as_another_user(folder)
        result = subprocess.run(command, input=b"Eva\nano\nx\nne\n",
                                capture_output=True, cwd=folder, timeout=120)
        self.assertEqual(result.returncode, 1)
        self.assertRegex(result.stderr.decode(),
                         r"\Apostavy: postavu nelze uložit do x\.txt: přístup "
                         r"odepřen; postava nebyla uložena\.\n\Z")
        self.assertEqual(os.listdir(folder), [])

    def test_a_sheet_its_owner_may_not_read_is_saved(self):
        # A umask that takes the owner's read right leaves a name that can't
        # be read back: it is told by its identity.
        folder = os.path.join(self.cwd, "folder")
        command = self.as_another_user(folder)
        os.chmod(folder, 0o777)
        split = command.index("--") + 1
        command = (command[:split] + ["sh", "-c", 'umask 777; exec "$@"', "sh"] +
                   command[split:])
        result = subprocess.run(command, input=b"Eva\nano\nx\nne\n",
                                capture_output=True, cwd=folder, timeout=120)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        [sheet] = sheets_in(self, result.stdout, ["Eva"])
        self.assertEqual(os.listdir(folder), ["x.txt"])
        with open(os.path.join(folder, "x.txt"), "rb") as f:
            self.assertEqual(f.read(), sheet)

    def test_folder_not_searchable(self):
        # A folder on the way that can't be searched: the save's folder can
        # be opened neither to be read nor by its name.
        folder = os.path.join(self.cwd, "folder")
        command = self.as_another_user(folder)
        os.makedirs(os.path.join(folder, "a", "b"))
        os.chmod(os.path.join(folder, "a"), 0o600)
        result = subprocess.run(command, input=b"Eva\nano\na/b/x\nne\n",
                                capture_output=True, cwd=folder, timeout=120)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.decode(),
                         "postavy: postavu nelze uložit do a/b/x.txt: přístup "
                         "odepřen; postava nebyla uložena.\n")
        os.chmod(os.path.join(folder, "a"), 0o700)
        self.assertEqual(os.listdir(os.path.join(folder, "a", "b")), [])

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
