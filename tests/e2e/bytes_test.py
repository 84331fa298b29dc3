"""Exactly what the terminal is sent, read from a pseudo-terminal as the
program writes it."""

import errno
import os
import re
import select
import signal
import tempfile
import time

from base import (DALSI, EXISTUJE, JMENO, SOUBOR, ULOZIT, WINDOWS,
                  AtTerminal, InFolder, fork_at_a_terminal, read_to_the_end)

VKLADANI_ZAP = b"\x1b[?2004h"
VKLADANI_VYP = b"\x1b[?2004l"
KONEC_VSTUPU = "postavy: vstup skončil dřív, než přišla odpověď\n".encode()


class Bytes(InFolder):
    def setUp(self):
        super().setUp()
        if WINDOWS:
            self.skipTest("Wine gives the Windows program no pseudo-terminal")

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

    def test_an_escape_is_alt_with_the_next_key_however_late(self):
        terminal = self.at_terminal()
        terminal.question(JMENO)
        self.assertEqual(terminal.written(b"Eva"), b"Eva")
        # Three times the wait for the rest of a sequence, as a slow machine
        # may read the Escape late; then Alt+B, a word back.
        self.assertEqual(terminal.written(b"\x1b", first=1.5), b"")
        self.assertEqual(terminal.written(b"b"), b"\b\b\b")
        terminal.type(b"X\r")
        self.answer_all(terminal, [(ULOZIT, b"ano\r"), (SOUBOR, b"x\r"),
                                   (DALSI, b"ne\r")])
        _, status, _ = terminal.end()
        self.assertEqual(status, 0)
        self.assertIn(b"\nXEva\n====\n", self.read("x.txt"))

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

    def test_going_on_after_a_stop_draws_the_row_once(self):
        terminal = self.at_terminal()
        terminal.question(JMENO)
        terminal.type(b"Ev")
        terminal.shown_until_quiet()
        os.kill(terminal.pid, signal.SIGCONT)
        shown = terminal.shown_until_quiet(first=60)
        self.assertEqual(shown.count(JMENO + b"Ev"), 1, shown)
        self.assertEqual(terminal.written(b"a"), b"a")
        self.assertEqual(terminal.written(b"\x7f"), b"\b\x1b[K")
        terminal.type(b"\r")
        self.answer_all(terminal, [(ULOZIT, b"ne\r"), (DALSI, b"ne\r")])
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

    def test_each_question_is_drawn_once_with_paste_on_only_for_it(self):
        # Bracketed paste is on while a question waits, and off for the
        # sheet and whatever runs after the program.
        terminal = self.at_terminal()
        self.answer_all(terminal, [(JMENO, b"Eva\r"), (ULOZIT, b"ano\r"),
                                   (SOUBOR, b"x\r"), (DALSI, b"ne\r")])
        shown, status, _ = terminal.end()
        self.assertEqual(status, 0, shown)
        for prompt in (JMENO, ULOZIT, SOUBOR, DALSI):
            self.assertEqual(shown.count(b"\r\x1b[K" + prompt), 1, prompt)
        switches = re.findall(rb"\x1b\[\?2004[hl]", shown)
        self.assertEqual(switches, [VKLADANI_ZAP, VKLADANI_VYP] * 4)
        self.assertTrue(shown.endswith(VKLADANI_VYP), shown[-40:])
        sheet = shown.index("Maximální stáří".encode())
        self.assertEqual(shown.rindex(VKLADANI_VYP, 0, sheet),
                         shown.index(VKLADANI_VYP))
        self.assertLess(sheet, shown.index(VKLADANI_ZAP, 1))

    def test_a_prompt_with_no_room_to_answer_begins_on_a_row_of_its_own(self):
        # 24 columns, of which the editor writes in 23, the prompt's width:
        # its first word goes on a row above, whole.
        terminal = self.at_terminal(columns=24)
        terminal.shown_until_quiet(first=60)
        self.assertEqual(terminal.shown, VKLADANI_ZAP +
                         "\r\x1b[KZadejte\r\r\n\r\x1b[Kjméno postavy: "
                         .encode())
        terminal.type(b"\x03")
        _, status, _ = terminal.end()
        self.assertEqual(status, -signal.SIGINT)

    def test_the_terminals_own_characters_hold(self):
        # As after `stty intr ^G werase ^B`: Ctrl+B kills a word, Ctrl+C is
        # a key bound to nothing, Ctrl+G interrupts.
        def stty():
            import termios
            rezim = termios.tcgetattr(0)
            rezim[6][termios.VINTR] = b"\x07"
            rezim[6][termios.VWERASE] = b"\x02"
            termios.tcsetattr(0, termios.TCSANOW, rezim)
        terminal = self.at_terminal(prepare=stty)
        terminal.question(JMENO)
        terminal.type(b"Eva Nov\x02\x03Ada\r")
        self.answer_all(terminal, [(ULOZIT, b"ano\r"), (SOUBOR, b"x\r")])
        terminal.question(DALSI)
        terminal.type(b"\x07")
        _, status, _ = terminal.end()
        self.assertEqual(status, -signal.SIGINT)
        self.assertIn(b"\nEva Ada\n=======\n", self.read("x.txt"))

    def test_ctrl_c_turns_bracketed_paste_off_once(self):
        terminal = self.at_terminal()
        terminal.question(JMENO)
        terminal.type(b"Ev\x03")
        shown, status, _ = terminal.end()
        self.assertEqual(status, -signal.SIGINT)
        self.assertRegex(shown, rb"Ev\r*\n\x1b\[\?2004l\Z")
        self.assertEqual(shown.count(VKLADANI_VYP), 1, shown)

    def test_the_end_of_the_keys_ends_the_program_with_one_line(self):
        # The terminal the keys come from hangs up while the program asks
        # for another name: that is the end of input, said on standard
        # error, which starts with it.
        with open(self.path("x.txt"), "wb") as f:
            f.write(b"keep me")
        errors = self.path("err.log")
        terminal = self.at_terminal(errors=errors, keys_apart=True)
        self.answer_all(terminal, [(JMENO, b"Eva\r"), (ULOZIT, b"ano\r"),
                                   (SOUBOR, b"x\r")])
        terminal.question(EXISTUJE)
        terminal.end_input()
        shown, status, _ = terminal.end(seconds=20)
        self.assertEqual(status, 1)
        self.assertEqual(shown.count(EXISTUJE), 1)
        self.assertEqual(self.read("err.log"), KONEC_VSTUPU)
        self.assertEqual(self.read("x.txt"), b"keep me")

    def test_ctrl_d_at_a_prompt_with_errors_to_a_file(self):
        errors = self.path("err.log")
        terminal = self.at_terminal(errors=errors)
        terminal.question(JMENO)
        terminal.type(b"\x04")
        shown, status, _ = terminal.end()
        self.assertEqual(status, 1)
        self.assertEqual(self.read("err.log"), KONEC_VSTUPU)

    def test_a_failed_save_says_so_on_the_row_after_the_answer(self):
        terminal = self.at_terminal()
        self.answer_all(terminal, [(JMENO, b"Eva\r"), (ULOZIT, b"ano\r"),
                                   (SOUBOR, b"chybi/x\r")])
        shown, status, _ = terminal.end()
        self.assertEqual(status, 1)
        self.assertRegex(shown, rb"chybi/x\r*\n\x1b\[\?2004lpostavy: postavu nelze "
                         rb"ulo\xc5\xbeit do chybi/x\.txt: [^\n]+\r\n\Z")

    def test_keys_give_signals_while_a_save_is_held(self):
        # Ctrl+\\ ends the program there, leaving nothing under the name;
        # Ctrl+C ends it once the save is over, before the next question.
        for key, sig, listing in ((b"\x1c", signal.SIGQUIT, []),
                                  (b"\x03", signal.SIGINT, ["x.txt"])):
            with self.subTest(key=key):
                self.empty_folder()
                aside = tempfile.TemporaryDirectory()
                self.addCleanup(aside.cleanup)
                held = os.path.join(aside.name, "held")
                terminal = self.at_terminal(
                    env=self.fault_environment(pause=held))
                self.answer_all(terminal, [(JMENO, b"Eva\r"),
                                           (ULOZIT, b"ano\r"),
                                           (SOUBOR, b"x\r")])
                deadline = time.monotonic() + 60
                while not os.path.isdir(held):
                    self.assertLess(time.monotonic(), deadline)
                    time.sleep(0.01)
                terminal.type(key)
                if sig == signal.SIGINT:
                    time.sleep(0.2)
                    os.rmdir(held)
                shown, status, _ = terminal.end(seconds=20)
                self.assertEqual(status, -sig)
                self.assertNotIn(DALSI, shown)
                self.assertEqual(os.listdir(self.cwd), listing)

    def test_a_terminal_that_refuses_reads_ends_the_input(self):
        # In a background group with SIGTTIN ignored, every read of the
        # terminal fails with EIO: that is the end of the input, not a read
        # to make again.
        import pty

        def in_the_background():
            program = os.fork()
            if program == 0:
                os.setpgid(0, 0)
                signal.signal(signal.SIGTTIN, signal.SIG_IGN)
                signal.signal(signal.SIGTTOU, signal.SIG_IGN)
                return
            _, status = os.waitpid(program, 0)
            os._exit(os.waitstatus_to_exitcode(status))

        pid, terminal = fork_at_a_terminal(pty, self.cwd, "xterm",
                                           prepare=in_the_background)
        # Once a key waits, the read is made, and fails.
        os.write(terminal, b"E")
        shown, status, _ = read_to_the_end(pid, terminal, seconds=20)
        self.assertEqual(status, 1)
        self.assertIn(KONEC_VSTUPU.replace(b"\n", b"\r\n"), shown)

    def test_a_resize_while_waiting_on_a_full_terminal_goes_on(self):
        # The terminal left non-blocking, the program waits for room to
        # write; a resize's signal wakes the wait, which goes on.
        import fcntl
        import pty
        import struct
        import termios
        pid, terminal = fork_at_a_terminal(
            pty, self.cwd, "xterm", prepare=lambda: os.set_blocking(0, False))
        os.set_blocking(terminal, False)
        keys = (b"\x1b[200~" + b"Eva " * 50000 + b"\x1b[201~\rne\rne\r")
        # Keys go in while nothing is read, until the program's output
        # fills the terminal and it waits.
        deadline = time.monotonic() + 2
        while keys and time.monotonic() < deadline:
            if select.select([], [terminal], [], 0.1)[1]:
                keys = keys[os.write(terminal, keys[:4096]):]
        time.sleep(0.5)
        fcntl.ioctl(terminal, termios.TIOCSWINSZ,
                    struct.pack("HHHH", 24, 60, 0, 0))
        shown, status, _ = read_to_the_end(pid, terminal, 60, keys)
        self.assertEqual(status, 0, shown[-300:])

    def test_a_read_that_would_block_is_made_again(self):
        # A terminal left non-blocking by another program, which took the
        # keys first: the read is made again once keys come.
        terminal = self.at_terminal(
            env=self.fault_environment(f"read:{errno.EAGAIN}:1:1"))
        self.answer_all(terminal, [(JMENO, b"Eva\r"), (ULOZIT, b"ne\r"),
                                   (DALSI, b"ne\r")])
        _, status, _ = terminal.end()
        self.assertEqual(status, 0)

    def test_no_escape_sequence_where_nothing_is_edited(self):
        # A terminal that takes no ANSI sequences, and output to a file, get
        # the plain reading.
        try:
            import pty
        except ImportError:
            self.skipTest("no pseudo-terminals here")
        output = os.path.join(self.cwd, "output")
        for term, redirected in (("dumb", False), ("vt52", False),
                                 ("vt52-basic", False), ("unknown", False),
                                 ("", False), ("xterm", True)):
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
