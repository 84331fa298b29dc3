"""What only the Windows program does."""

import os
import re
import shlex
import shutil
import signal
import struct
import subprocess
import time

import base
from base import (DALSI, EXISTUJE, InFolder, InTmux, JMENO, PROGRAM, SOUBOR,
                  ULOZIT, WINDOWS, child_of, lacking, mounted_by_path, run,
                  saved, sheets_in, strace_or_skip)


ROOT = os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__))))


def resources(program):
    """The resources of the PE file `program` (bytes): {(type, id): (language,
    data)}."""
    pe = struct.unpack_from("<I", program, 0x3C)[0]
    sections, optional = struct.unpack_from("<H", program, pe + 6)[0], \
        struct.unpack_from("<H", program, pe + 20)[0]
    for i in range(sections):
        name, _, address, _, raw = struct.unpack_from(
            "<8sIIII", program, pe + 24 + optional + 40 * i)
        if name.rstrip(b"\0") == b".rsrc":
            break

    def entries(offset):
        named, numbered = struct.unpack_from("<HH", program, raw + offset + 12)
        for k in range(named + numbered):
            yield struct.unpack_from("<II", program, raw + offset + 16 + 8 * k)

    found = {}
    for kind, below in entries(0):
        for ident, lower in entries(below & 0x7FFFFFFF):
            for language, leaf in entries(lower & 0x7FFFFFFF):
                start, size = struct.unpack_from("<II", program, raw + leaf)
                start += raw - address
                found[(kind, ident)] = (language, program[start:start + size])
    return found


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
                    err, f"postavy: postavu nelze uložit do {base}.txt: dvojtečka "
                    "smí být jen za písmenem jednotky, třeba C:; postava "
                    "nebyla uložena.\n".encode())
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
        self.assertRegex(err.decode(), r"\Apostavy: postavu nelze uložit do y{252}\.txt: "
                         r"[^\n]*too long[^\n]*; postava nebyla uložena\.\n\Z")
        self.assertEqual(os.listdir(self.cwd), ["x" * 251 + ".txt"])

    def test_a_folder_without_links_saves_by_renaming(self):
        # A FUSE folder refusing links, as FAT does: Wine says access
        # denied of the link, and the save goes on by a rename.
        backing, mount = mounted_by_path(self, "--no-links")
        code, out, err = run(b"Eva\nano\nx\nne\n", mount)
        self.assertEqual((code, err), (0, b""))
        [sheet] = sheets_in(self, out, ["Eva"])
        self.assertEqual(os.listdir(backing), ["x.txt"])
        with open(os.path.join(backing, "x.txt"), "rb") as f:
            self.assertEqual(f.read(), saved(sheet))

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

    def test_properties_show_the_version_authors_and_czech(self):
        with open(PROGRAM[-1], "rb") as f:
            found = resources(f.read())
        czech = 0x405
        self.assertEqual({key: language for key, (language, _) in
                          found.items()}, {(16, 1): czech, (24, 1): czech})
        strings = dict(re.findall(
            "(CompanyName|FileDescription|LegalCopyright|ProductVersion)"
            "\0+([^\0]+)", found[(16, 1)][1].decode("utf-16-le", "replace")))
        with open(os.path.join(ROOT, "LICENSE"), encoding="utf-8") as f:
            copyright = next(line.strip() for line in f
                             if line.startswith("Copyright "))
        with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
            version = re.search(r"project\(postavy VERSION (\S+)",
                                f.read()).group(1)
        self.assertEqual(strings, {
            "CompanyName": copyright.split(" ", 3)[3],
            "FileDescription": "postavy - generátor postav",
            "LegalCopyright": copyright,
            "ProductVersion": version})

    def test_the_manifest_declares_long_paths(self):
        with open(PROGRAM[-1], "rb") as f:
            program = f.read()
        self.assertRegex(program, rb"<longPathAware[^>]*>true</longPathAware>")


class Console(InTmux, InFolder):
    """Answers edited by the program's own editor in a Windows console:
    Wine's, which turns the keys of tmux, its terminal, into key records.
    Wine sends tmux's Home and End as nothing, so CSI H and CSI F are
    sent for them."""

    def setUp(self):
        super().setUp()
        if not WINDOWS:
            self.skipTest("the Windows program only")
        if shutil.which("tmux") is None:
            lacking(self, "tmux")
        self.start_tmux()
        self.status = os.path.join(self.cwd, "..", f"{id(self)}.status")
        self.addCleanup(lambda: os.path.exists(self.status) and
                        os.remove(self.status))

    def start(self, width=80, program=None, output=None, prompt=None):
        """Runs `program`, the program itself unless given, in a window
        `width` columns wide, its standard output to the file `output`
        where given; the program's first row is waited for, `prompt` where
        given."""
        # The shell outlives a Ctrl+C, which reaches all of Wine's process
        # group, to tell the program's status.
        command = shlex.join(program or PROGRAM)
        if output is not None:
            command += " > " + shlex.quote(output)
        script = (f"trap : INT; {command}; echo $? > "
                  f"{shlex.quote(self.status)}; sleep 600")
        subprocess.run(self.tmux("new-session", "-d", "-x", str(width), "-y",
                                 "40", "-c", self.cwd, "sh", "-c", script),
                       check=True)
        if program is None:
            self.wait_for(prompt or JMENO.decode().rstrip())

    def rows(self):
        return subprocess.run(
            self.tmux("capture-pane", "-p", "-t", "0"), check=True,
            capture_output=True, text=True).stdout.rstrip("\n").split("\n")

    def wait_for(self, text):
        """Waits until a row of the screen is `text`, spaces after it aside,
        or, given a function, until it says yes of the rows."""
        deadline = time.monotonic() + 60
        while True:
            rows = [row.rstrip() for row in self.rows()]
            if text(rows) if callable(text) else text in rows:
                return rows
            self.assertLess(time.monotonic(), deadline, rows)
            time.sleep(0.05)

    def outcome(self):
        deadline = time.monotonic() + 60
        while not os.path.exists(self.status):
            self.assertLess(time.monotonic(), deadline, self.rows())
            time.sleep(0.05)
        with open(self.status) as f:
            return int(f.read())

    def test_each_question_has_its_history_and_tab_lists_names(self):
        for name in ("hrdina_a.txt", "hrdina_b.txt"):
            open(os.path.join(self.cwd, name), "wb").close()
        self.start()
        jmeno = JMENO.decode()
        self.text("Evaž")
        self.keys("Left", "Left")
        self.text("X")
        self.wait_for(jmeno + "EvXaž")
        self.keys("Enter")
        self.wait_for(ULOZIT.decode().rstrip())
        self.text("ano")
        self.keys("Enter")
        soubor = SOUBOR.decode()
        self.wait_for(soubor.rstrip())
        # Up recalls no name here: each question has its own history.
        self.keys("Up")
        self.text("hr")
        self.keys("Tab", "Tab")
        self.wait_for("hrdina_a  hrdina_b")
        self.wait_for(soubor + "hrdina_")
        self.text("c")
        self.keys("Enter")
        self.wait_for(DALSI.decode().rstrip())
        self.text("ne")
        self.keys("Enter")
        self.assertEqual(self.outcome(), 0)
        with open(os.path.join(self.cwd, "hrdina_c.txt"), "rb") as f:
            self.assertEqual(f.read().split(b"\r\n")[1], "EvXaž".encode())

    def test_with_output_redirected_the_editor_draws_on_the_console(self):
        os.mkdir(os.path.join(self.cwd, "slozka_postav"))
        output = os.path.join(self.cwd, "..", f"{id(self)}.out")
        self.addCleanup(lambda: os.path.exists(output) and os.remove(output))
        self.start(output=output)
        self.text("Eva")
        self.keys("Enter")
        self.wait_for(ULOZIT.decode().rstrip())
        self.text("ano")
        self.keys("Enter")
        self.text("slo")
        self.keys("Tab")
        self.wait_for(SOUBOR.decode() + "slozka_postav\\")
        self.text("x")
        self.keys("Enter")
        self.wait_for(DALSI.decode().rstrip())
        self.text("ne")
        self.keys("Enter")
        self.assertEqual(self.outcome(), 0)
        # The file has what a redirected output has on Linux, in CR LF.
        with open(output, "rb") as f:
            written = base.with_lf(f.read())
        [sheet] = base.sheets_in(self, written, ["Eva"])
        self.assertEqual(written, JMENO + sheet + b"\n" + ULOZIT + SOUBOR +
                         DALSI)
        self.assertTrue(os.path.exists(
            os.path.join(self.cwd, "slozka_postav", "x.txt")))

    def test_kill_yank_undo_and_home(self):
        self.start()
        jmeno = JMENO.decode()
        self.text("Jan Novák")
        self.keys("C-w")
        self.wait_for(jmeno + "Jan")
        self.keys("C-y")
        self.wait_for(jmeno + "Jan Novák")
        self.keys("C-_")
        self.wait_for(jmeno + "Jan")
        self.text("\x1b[H")
        self.text("Pan ")
        self.wait_for(jmeno + "Pan Jan")
        self.keys("C-c")
        # As the console's own handler ends it: STATUS_CONTROL_C_EXIT.
        self.assertEqual(self.outcome(), 0xC000013A & 0xFF)

    def test_a_long_line_scrolls_within_a_narrow_window(self):
        # The question's first word goes on a row above, whole.
        self.start(width=30, prompt="jméno postavy:")
        long = "".join(chr(ord("a") + i % 26) for i in range(60))
        self.text(long)

        def scrolled(rows):
            row = rows[-1] if rows[-1] else rows[0]
            return (row.startswith("<") and len(row) <= 29
                    and long.endswith(row[1:]))
        self.wait_for(scrolled)
        self.keys("Enter")
        # The next question is wider than the window too: its first words
        # are on rows above, its last on the row.
        self.wait_for(lambda rows: rows[-3:] == [
            "Přejete si uložit postavu do", "textového", "souboru? (ano/ne):"])
        self.keys("C-c")
        self.assertEqual(self.outcome(), 0xC000013A & 0xFF)

    def with_records(self, keys, *snapshots):
        """The command that runs the program with `keys` as key records,
        then, for each (file, keys) of `snapshots`, writes the cursor's row
        and cell to the file and types the keys."""
        def windows(path):
            return "Z:" + os.path.abspath(path).replace("/", "\\")
        command = PROGRAM[:-1] + [base.ZAZNAMY, keys]
        for path, then in snapshots:
            command += ["-o", windows(path), then]
        return command + ["--", windows(PROGRAM[-1])]

    def drawn(self, *steps):
        """Types the keys of each step at the name question and reads the
        cursor's row and cell from the console's buffer after each: a list
        of (row, cell)."""
        if base.ZAZNAMY is None:
            self.skipTest("no helper for key records")
        files = [os.path.join(self.cwd, "..", f"{id(self)}.{i}")
                 for i in range(len(steps))]
        for path in files:
            self.addCleanup(lambda p=path: os.path.exists(p) and os.remove(p))
        self.start(program=self.with_records(
            steps[0], *zip(files, list(steps[1:]) + ["{ctrl+c}"])))
        self.assertEqual(self.outcome(), 0xC000013A & 0xFF)
        seen = []
        for path in files:
            with open(path, encoding="utf-8") as f:
                row, cell = f.read().split("\n")[:2]
            seen.append((row, int(cell)))
        return seen

    def cursor_in_cells(self, keys, row):
        """Types `keys`, then Home, and checks that the console's buffer
        holds `row` after the prompt, with the cursor after the "X" in it,
        then at the answer's start: Wine's console gives each UTF-16 unit
        a cell, 漢 one and a mark one."""
        def cells(text):
            return len(text.encode("utf-16-le")) // 2
        jmeno = JMENO.decode()
        typed, home = self.drawn(keys, "{home}")
        before = row[:row.index("X") + 1]
        self.assertEqual(typed, (jmeno + row, cells(jmeno + before)))
        self.assertEqual(home, (jmeno + row, cells(jmeno)))

    def test_wide_characters_take_the_cells_the_console_gives(self):
        self.cursor_in_cells("ab漢字cd" + "{vlevo}" * 3 + "X", "ab漢X字cd")

    def test_marks_take_the_cells_the_console_gives(self):
        self.cursor_in_cells(
            "S\u030ca\u0301rka Nova\u0301kova\u0301" + "{vlevo}" * 4 + "X",
            "S\u030ca\u0301rka Nova\u0301Xkova\u0301")

    def test_altgr_and_a_resize_from_key_records(self):
        # Wine's console makes neither: the helper puts them in its input.
        if base.ZAZNAMY is None:
            self.skipTest("no helper for key records")
        self.start(program=self.with_records(
            "Ev{altgr+Q=\\}{altgr+V=@}{velikost}\rne\rne\r"))
        self.wait_for("Ev\\@")
        self.wait_for("====")
        self.assertEqual(self.outcome(), 0)

    def test_a_long_listing_asks_first(self):
        # More than a window of 40 rows holds in columns.
        for i in range(800):
            open(os.path.join(self.cwd, f"j{i:03}.txt"), "wb").close()
        self.start()
        self.text("Eva")
        self.keys("Enter")
        self.wait_for(ULOZIT.decode().rstrip())
        self.text("ano")
        self.keys("Enter")
        self.wait_for(SOUBOR.decode().rstrip())
        self.text("j")
        self.keys("Tab", "Tab")
        self.wait_for("Zobrazit všechny možnosti (800)? (a/n)")
        self.text("n")
        self.wait_for(SOUBOR.decode() + "j")
        self.keys("C-c")
        self.assertEqual(self.outcome(), 0xC000013A & 0xFF)
