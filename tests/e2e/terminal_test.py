"""The program at a terminal whose own line editing serves, and the
Windows console."""

import os
import re
import select
import time

from base import (DALSI, EXISTUJE, InFolder, JMENO, KARTA, LINE_END, SOUBOR,
                  ULOZIT, WINDOWS, check_sheet, fork_at_a_terminal,
                  read_to_the_end)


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
