"""Exactly what the terminal is sent, read from a pseudo-terminal as the
program writes it."""

import os

from base import (DALSI, JMENO, SOUBOR, ULOZIT, WINDOWS, AtTerminal, InFolder,
                  fork_at_a_terminal, read_to_the_end)


class Bytes(InFolder):
    def setUp(self):
        super().setUp()
        if WINDOWS:
            self.skipTest("the console's own editing serves on Windows")

    def at_terminal(self, **kwargs):
        return AtTerminal(self, **kwargs)

    def answer_all(self, terminal, answers):
        """Answers each (prompt, keys) in turn."""
        for prompt, keys in answers:
            terminal.question(prompt)
            terminal.type(keys)

    def test_a_key_at_the_end_of_the_line_is_just_that_key(self):
        terminal = self.at_terminal()
        terminal.question(JMENO)
        for key in b"Eva":
            self.assertEqual(terminal.written(bytes([key])), bytes([key]))
        terminal.type(b"\r")
        self.answer_all(terminal, [(ULOZIT, b"ne\r"), (DALSI, b"ne\r")])
        _, status, _ = terminal.end()
        self.assertEqual(status, 0)

    def test_a_lone_escape_is_dropped_once_waited_for(self):
        terminal = self.at_terminal()
        terminal.question(JMENO)
        self.assertEqual(terminal.written(b"Eva"), b"Eva")
        # Three times the wait for the rest of a sequence, as a slow machine
        # may read the Escape late.
        self.assertEqual(terminal.written(b"\x1b", first=1.5), b"")
        self.assertEqual(terminal.written(b"b"), b"b")
        terminal.type(b"\r")
        self.answer_all(terminal, [(ULOZIT, b"ano\r"), (SOUBOR, b"x\r"),
                                   (DALSI, b"ne\r")])
        _, status, _ = terminal.end()
        self.assertEqual(status, 0)
        self.assertIn(b"\nEvab\n====\n", self.read("x.txt"))

    def test_a_paste_whose_end_never_comes_ends_when_input_pauses(self):
        # Once input pauses, keys are keys again: Backspace takes the x.
        terminal = self.at_terminal()
        self.answer_all(terminal, [(JMENO, b"Eva\r")])
        terminal.question(ULOZIT)
        self.assertEqual(terminal.written(b"\x1b[200~anox"), b"anox")
        terminal.shown_until_quiet(first=1.5)
        terminal.type(b"\x7f\r")
        self.answer_all(terminal, [(SOUBOR, b"x\r"), (DALSI, b"ne\r")])
        _, status, _ = terminal.end()
        self.assertEqual(status, 0)
        self.assertEqual(os.listdir(self.cwd), ["x.txt"])

    def test_a_resize_draws_the_row_once(self):
        terminal = self.at_terminal()
        self.answer_all(terminal, [(JMENO, b"Eva\r"), (ULOZIT, b"ne\r")])
        terminal.question(DALSI)
        terminal.type(b"n")
        terminal.shown_until_quiet()
        terminal.resize(60)
        shown = terminal.shown_until_quiet(first=60)
        self.assertEqual(shown.count(DALSI.rstrip()), 1, shown)
        self.assertEqual(terminal.written(b"e"), b"e")
        terminal.type(b"\r")
        _, status, _ = terminal.end()
        self.assertEqual(status, 0)

    def test_a_last_answer_pasted_without_an_end_still_ends(self):
        terminal = self.at_terminal()
        self.answer_all(terminal, [(JMENO, b"Eva\r"), (ULOZIT, b"ne\r"),
                                   (DALSI, b"\x1b[200~ne\r")])
        shown, status, _ = terminal.end()
        self.assertEqual(status, 0, shown)

    def test_waiting_for_keys_takes_no_processor_time(self):
        terminal = self.at_terminal()
        terminal.question(JMENO)
        for keys in (b"E", b"\x1b", b"v", b"\x1b[200~a", b"\r"):
            terminal.type(keys)
            terminal.shown_until_quiet(quiet=0.7)
        self.answer_all(terminal, [(ULOZIT, b"ne\r"), (DALSI, b"ne\r")])
        shown, status, cpu = terminal.end()
        self.assertEqual(status, 0, shown)
        # Seconds of waiting for keys, not of polling for them.
        self.assertLess(cpu, 1.0)

    def test_no_escape_sequence_where_nothing_is_edited(self):
        # A dumb terminal, and output to a file, get the plain reading.
        try:
            import pty
        except ImportError:
            self.skipTest("no pseudo-terminals here")
        output = os.path.join(self.cwd, "output")
        for term, redirected in (("dumb", False), ("xterm", True)):
            with self.subTest(term=term, redirected=redirected):
                pid, terminal = fork_at_a_terminal(
                    pty, self.cwd, term, output if redirected else None)
                os.write(terminal, b"Eva\nne\nne\n")
                shown, status, _ = read_to_the_end(pid, terminal)
                self.assertEqual(status, 0)
                if redirected:
                    shown = self.read("output")
                self.assertIn(b"\nEva\n===\n", shown.replace(b"\r\n", b"\n"))
                self.assertNotIn(b"\x1b", shown)
