"""Answers typed at a terminal and edited by the program's own editor."""

import os
import re
import select
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from base import (DALSI, EXISTUJE, InFolder, InTmux, JMENO, PROGRAM, SOUBOR,
                  ULOZIT, WINDOWS, fork_at_a_terminal, lacking, read_to_the_end,
                  run)


class Editing(InTmux, InFolder):
    """Answers typed at a terminal and edited by the program's own editor.
    tmux is the terminal: keys are sent to it and its screen read back."""

    def setUp(self):
        super().setUp()
        if WINDOWS:
            self.skipTest("Wine gives the Windows program no pseudo-terminal")
        if shutil.which("tmux") is None:
            lacking(self, "tmux")
        aside = tempfile.TemporaryDirectory()
        self.addCleanup(aside.cleanup)
        self.aside = aside.name
        self.start_tmux()

    def start(self, width=80, before="", after_a_second=False, shell="sh",
              home=None, ignoring=""):
        """Starts the program in a terminal `width` columns wide, from an
        interactive `shell`, as a job of its own, after keeping the
        terminal's settings; or, given `before`, which may leave the
        terminal unfit for a shell, from a script that runs it first. Given
        `home`, that is the home folder; given `ignoring`, the program is
        started with those signals ignored by a script that does not ignore
        them."""
        program = shlex.join(PROGRAM)
        if after_a_second:
            program = "sleep 1; " + program
        if ignoring:
            program = "sh -c " + shlex.quote(
                f"(trap '' {ignoring}; {program})")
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
        # Blanks that an insert shifted along may stand in the last column.
        row = self.screen().rstrip("\n").split("\n")[-1].rstrip(" ")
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
            if (len(row) <= 29 and row.startswith("<")
                    and long.endswith(row[1:])):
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
        # bash's own editor takes a CR typed ahead as Enter. Answers about
        # as long as the program's store of keys, and the store's worth of
        # answers before the last, are read no further than the last.
        for answer in ["ne", "n" * 4095, "n" * 4096, "n" * 4097]:
            with self.subTest(answer=len(answer)):
                self.socket += "-"
                self.addCleanup(subprocess.run, self.tmux("kill-server"),
                                capture_output=True)
                for name in ("after", "status"):
                    if os.path.exists(os.path.join(self.aside, name)):
                        os.remove(os.path.join(self.aside, name))
                self.start(shell="bash --norc --noprofile")
                self.answer(JMENO.decode(),
                            f"Jan\r{answer}\r{answer}\recho OK\r")
                self.wait_for("$ echo OK\nOK\n")
                self.assertEqual(self.finish(prompts=4), 0)
                self.assertEqual(self.sheet_names(), [("Jan", "===")])

    def test_keys_typed_after_a_long_paste_are_left_for_the_shell(self):
        # The paste's last lines answer the last questions; the program
        # reads no further than its end marker.
        self.start(shell="bash --norc --noprofile")
        self.wait_for(JMENO.decode())
        self.paste("Ž" * 3000 + "\nne\n" + "n" * 5000 + "\n")
        self.text("echo OK\r")
        self.wait_for("$ echo OK\nOK\n")
        self.assertEqual(self.finish(prompts=4), 0)

    def test_the_rest_of_a_paste_after_the_last_answer_is_dropped(self):
        # Lines beyond the last question are read to the paste's end and go
        # nowhere, a Ctrl+C after many of them too, which arrives once the
        # program reads them; keys typed after it are the shell's.
        self.start(shell="bash --norc --noprofile")
        self.wait_for(JMENO.decode())
        self.paste("Eva\nne\nne\n" + "navic\n" * 2000 + "\x03y\n")
        self.text("echo OK\r")
        self.wait_for("$ echo OK\nOK\n")
        self.assertEqual(self.finish(prompts=4), 0)
        self.assertNotIn("navic", self.screen())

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
        # The row within the 40 columns, its last one left free, and a sign
        # before it that more follows.
        row = (JMENO.decode() + "x" * 90)[:38] + ">"
        deadline = time.monotonic() + 60
        while self.last_row() != row:
            self.assertLess(time.monotonic(), deadline, self.screen())
            time.sleep(0.02)
        # Wide enough again for the questions to be waited for whole, once
        # the row shows that the program has seen it.
        subprocess.run(self.tmux("resize-window", "-t", "0", "-x", "98"),
                       check=True)
        row = (JMENO.decode() + "x" * 90)[:96] + ">"
        while self.last_row() != row:
            self.assertLess(time.monotonic(), deadline, self.screen())
            time.sleep(0.02)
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

    def test_a_listing_longer_than_the_window_is_asked_for_and_paged(self):
        names = [f"{i:02}_" + "x" * 50 for i in range(60)]
        for name in names:
            open(os.path.join(self.cwd, name + ".txt"), "wb").close()
        self.start()
        soubor, enter = SOUBOR.decode(), ("Enter",)
        otazka = "Zobrazit všechny možnosti (60)? (a/n)"
        self.answer(JMENO.decode(), "Eva", enter)
        self.answer(ULOZIT.decode(), "ano", enter)
        self.answer(soubor, ("Tab", "Tab"))
        self.answer(otazka, "n")
        self.wait_for(soubor, 2)
        self.assertNotIn(names[0], self.screen())
        # One key answers; a screenful of 49 rows and the pager's, a row at
        # Enter, the rest at Space.
        self.keys("Tab", "Tab")
        self.answer(otazka, "a", count=2)
        self.wait_for(names[48])
        self.assertNotIn(names[49], self.screen())
        self.keys("Enter")
        self.wait_for(names[49])
        self.assertNotIn(names[50], self.screen())
        self.keys("Space")
        self.wait_for(soubor, 3)
        shown = self.screen()
        self.assertLess(shown.rindex(otazka), shown.index(names[0]))
        self.assertLess(shown.index(names[59]), shown.rindex(soubor))
        self.assertNotIn("--Více--", shown)
        self.text("nova")
        self.keys("Enter")
        self.answer(DALSI.decode(), "ne", enter)
        self.assertEqual(self.finish(), 0)
        self.assertTrue(os.path.exists(os.path.join(self.cwd, "nova.txt")))

    def test_interrupt_keys_ignored_leave_the_line_alone(self):
        # Nor do they reach the script that started the program.
        self.start(ignoring="INT QUIT TSTP")
        self.answer(JMENO.decode(), "E", ("C-c",), "v", ("C-\\",), "a",
                    ("C-z",))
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

    def test_ctrl_c_at_a_later_question_is_the_editors(self):
        # As at the first: the program ends the answer's row, before bash's
        # own new line for a job that a signal ended.
        self.start(shell="bash --norc --noprofile")
        self.answer(JMENO.decode(), "Jan", ("Enter",))
        self.answer(ULOZIT.decode(), "n", ("C-c",))
        self.assertEqual(self.finish(prompts=3), 130)
        self.assertIn(ULOZIT.decode() + "n\n\n$ ", self.screen())

    def test_ctrl_c_stops_the_script_that_started_the_program(self):
        # As the terminal does: the whole foreground job gets the signal.
        self.start(before=":;")
        self.answer(JMENO.decode(), "Ev", ("C-c",))
        time.sleep(1)
        self.assertFalse(os.path.exists(os.path.join(self.aside, "status")),
                         "the script went on")

    def test_a_terminal_left_raw_and_without_echo(self):
        # Left also to stop output at Ctrl+S and to drop CR: neither may.
        # Ctrl+S begins a search, which Ctrl+G ends.
        self.start(before="stty raw -echo ixon igncr;")
        self.answer(JMENO.decode(), "E", ("C-s",), ("C-g",), "va", ("Enter",))
        self.answer(ULOZIT.decode(), "ne", ("Enter",))
        self.answer(DALSI.decode(), "ne", ("Enter",))
        self.assertEqual(self.finish(), 0)
        self.assertEqual(self.sheet_names(), [("Eva", "===")])

    def test_ctrl_z_stops_the_program_and_fg_goes_on(self):
        # Each time, the shell gets its terminal back as it was.
        self.start()
        before = os.path.join(self.aside, "before")
        self.answer(JMENO.decode())
        # The first stop on an empty answer; keys sent with Ctrl+Z show
        # before it.
        for stop, keys, typed, letter in ((1, (), "", "E"),
                                          (2, ("v",), "Ev", "a")):
            self.keys(*keys, "C-z")
            self.wait_for("Stopped", stop)
            # The shell tells of the stop at the end of the answer's row.
            row = [row for row in self.screen().split("\n")
                   if "Stopped" in row][stop - 1]
            shown = re.sub(r" *\[\d+\] *[+-]? *Stopped.*", "", row)
            self.assertEqual(shown, (JMENO.decode() + typed).rstrip(),
                             f"stop {stop}")
            meanwhile = os.path.join(self.aside, f"meanwhile{stop}")
            self.text(f"stty -g > {meanwhile}.tmp; mv {meanwhile}.tmp "
                      f"{meanwhile}; fg")
            self.keys("Enter")
            # The prompt and the line typed so far come again.
            self.wait_for(JMENO.decode(), count=1 + stop)
            with open(before) as kept, open(meanwhile) as shell:
                self.assertEqual(kept.read(), shell.read(), f"stop {stop}")
            self.text(letter)
        self.wait_for(JMENO.decode() + "Eva")
        self.keys("Enter")
        self.answer(ULOZIT.decode(), "ne", ("Enter",))
        self.answer(DALSI.decode(), "ne", ("Enter",))
        self.assertEqual(self.finish(prompts=5), 0)
        self.assertEqual(self.sheet_names(), [("Eva", "===")])

    def test_a_stopped_program_ends_at_a_kill(self):
        # It gave the terminal back when it stopped, and does not reach for
        # it again from the background, which would stop it once more. bash
        # continues a job it kills, as dash does not. A busy bash may miss
        # the end of a stopped job it killed and call it stopped for ever,
        # so the program's own process is watched.
        self.start(shell="bash --norc --noprofile")
        self.answer(JMENO.decode(), "Ev", ("C-z",))
        self.wait_for("Stopped")
        self.wait_for("$ ", 3)
        pid = os.path.join(self.aside, "pid")
        self.text(f"jobs -p %1 > {shlex.quote(pid)}.new; "
                  f"mv {shlex.quote(pid)}.new {shlex.quote(pid)}; kill %1")
        self.keys("Enter")
        deadline = time.monotonic() + 60
        while not os.path.exists(pid):
            self.assertLess(time.monotonic(), deadline, self.screen())
            time.sleep(0.02)
        with open(pid) as f:
            stat = f"/proc/{int(f.read())}/stat"
        while True:
            try:
                with open(stat) as f:
                    state = f.read().rsplit(")", 1)[1].split()[0]
            except FileNotFoundError:
                break  # ended, and bash has seen it
            if state == "Z":
                break  # ended
            self.assertLess(time.monotonic(), deadline,
                            f"the program's state: {state}")
            time.sleep(0.02)
        self.assertEqual(self.finish(prompts=4), 0)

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
