#!/usr/bin/env python3
"""Measures how long a bracketed paste into the name question takes at a
terminal: from the first byte pasted to the next question, at the end of the
line and in its middle (half pasted, Home, the other half), beside a floor:
the same bytes read by `head` from a raw terminal. It reports; it never fails
on a figure. The floor reads the paste and writes back twice as much, as
the sheet shows the name and its underline.

Usage: bench/vlozeni.py [--short] [--build-dir DIR]

It times the rest of a paste past the last answer, 300 and 3,000 lines,
read to its end and dropped. It then counts the bytes written for each key
of a short edit, and for
typing at the end of a line longer than a window of 40 columns (60 letters
typed, then 40 more), beside readline's (bash's read -e). --short pastes
1 MiB only, for CI, and counts no keys.
"""

import argparse
import fcntl
import os
import pty
import select
import struct
import subprocess
import sys
import termios
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
JMENO = "Zadejte jméno postavy: ".encode()
ULOZIT = "Přejete si uložit postavu do textového souboru? (ano/ne): ".encode()
DALSI = "Přejete si zadat další postavu? (ano/ne): ".encode()
MIB = 1 << 20


def start(command, columns=80):
    """Runs `command` at a new terminal for xterm, `columns` wide; its pid
    and the terminal's other end, made non-blocking."""
    pid, terminal = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm"
        try:
            os.execvp(command[0], command)
        finally:
            os._exit(127)
    fcntl.ioctl(terminal, termios.TIOCSWINSZ,
                struct.pack("HHHH", 24, columns, 0, 0))
    os.set_blocking(terminal, False)
    return pid, terminal


class Terminal:
    """The other end of a terminal: writes while it reads what is shown,
    so that neither side waits for the other."""

    def __init__(self, terminal):
        self.fd = terminal
        self.tail = b""  # the end of what was shown
        self.shown = 0

    def pump(self, data=b"", until=None, timeout=600):
        """Writes `data`, then reads on until `until` has been shown or, with
        no `until`, the program has ended."""
        deadline = time.monotonic() + timeout
        while True:
            if not data and until is not None and until in self.tail:
                return True
            if time.monotonic() > deadline:
                raise TimeoutError(until)
            ready, writable, _ = select.select(
                [self.fd], [self.fd] if data else [], [], 1)
            if writable:
                written = os.write(self.fd, data[:65536])
                data = data[written:]
            if ready:
                try:
                    piece = os.read(self.fd, 1 << 20)
                except OSError:
                    return False  # the program has ended
                if not piece:
                    return False
                self.shown += len(piece)
                self.tail = (self.tail + piece)[-4096:]
                if until is not None and until in self.tail:
                    self.tail = self.tail[self.tail.index(until) + len(until):]
                    if not data:
                        return True


def wait_for_raw(terminal):
    deadline = time.monotonic() + 60
    while termios.tcgetattr(terminal)[3] & termios.ICANON:
        if time.monotonic() > deadline:
            raise TimeoutError("raw mode")
        time.sleep(0.01)


def paste(text):
    return b"\x1b[200~" + text + b"\x1b[201~"


def program_time(program, size, middle):
    pid, fd = start([program])
    terminal = Terminal(fd)
    terminal.pump(until=JMENO)
    wait_for_raw(fd)
    name = (b"Eva Nov\xc3\xa1kov\xc3\xa1 " * (size // 15 + 1))[:size]
    if middle:
        half = len(name) // 2
        keys = paste(name[:half]) + b"\x1b[H" + paste(name[half:]) + b"\r"
    else:
        keys = paste(name) + b"\r"
    began = time.monotonic()
    terminal.pump(keys, until=ULOZIT)
    took = time.monotonic() - began
    terminal.pump(b"ne\r", until=DALSI)
    terminal.pump(b"ne\r")
    os.waitpid(pid, 0)
    os.close(fd)
    return took


def rest_time(program, lines, save=b"ne"):
    """From a paste that answers every question, whether to save with
    `save`, and goes on for `lines` lines more, to the program's end: the
    rest is read to the paste's end marker and dropped, in time that grows
    with its length. A long answer before the last is read a store at a
    time, with the rest after it, which is then not to be read again."""
    pid, fd = start([program])
    terminal = Terminal(fd)
    terminal.pump(until=JMENO)
    wait_for_raw(fd)
    began = time.monotonic()
    terminal.pump(paste(b"Eva\n" + save + b"\nne\n" + b"navic\n" * lines))
    os.waitpid(pid, 0)
    took = time.monotonic() - began
    os.close(fd)
    return took


def floor_time(size):
    # The sheet shows the name and its underline: twice the paste comes back.
    pid, fd = start(["sh", "-c", f"stty raw -echo; head -c {size} >/dev/null;"
                     f" head -c {2 * size} /dev/zero"])
    terminal = Terminal(fd)
    wait_for_raw(fd)
    began = time.monotonic()
    terminal.pump(b"x" * size)
    os.waitpid(pid, 0)
    took = time.monotonic() - began
    os.close(fd)
    return took


# A short edit at the name question, a key at a time: typing, moving,
# deleting and inserting.
KEYS = ([c.encode() for c in "Eva Nováková"] +
        [b"\x1b[D"] * 3 + [b"\x7f", b"x", b"\x1b[H", b"\x1b[C", b"\x04",
                           b"\x05"])


# Typing on past the window's edge: 40 letters after the first 60.
PAST_THE_EDGE = [c.encode() for c in "abcdefghij" * 4]
# Back along a 100-letter line in 40 columns, from its end.
WALK_BACK = [b"\x1b[D"] * 60


def settle(terminal, fd):
    """Reads what is written until nothing more comes for a while."""
    while select.select([fd], [], [], 0.2)[0]:
        terminal.shown += len(os.read(fd, 65536))


def bytes_per_key(command, prompt, keys, columns=80, typed_first=b""):
    """What `command` writes for each of `keys`, once it shows `prompt` and
    has taken `typed_first`, a key at a time."""
    pid, fd = start(command, columns)
    terminal = Terminal(fd)
    terminal.pump(until=prompt.rstrip())
    wait_for_raw(fd)
    for key in typed_first:
        os.write(fd, bytes([key]))
        time.sleep(0.005)
    settle(terminal, fd)
    written = []
    for key in keys:
        os.write(fd, key)
        before = terminal.shown
        # A key's drawing is done once nothing more comes for a while.
        settle(terminal, fd)
        written.append(terminal.shown - before)
    os.kill(pid, 9)
    os.waitpid(pid, 0)
    os.close(fd)
    return written


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("--short", action="store_true")
    parser.add_argument("--build-dir",
                        default=os.path.join(ROOT, "build-bench"))
    options = parser.parse_args()
    # Configured as bench/run.py configures it, so that the two share it.
    subprocess.run(["cmake", "-S", ROOT, "-B", options.build_dir,
                    "-DCMAKE_BUILD_TYPE=Release", "-DPOSTAVY_BENCH=ON",
                    "-DPOSTAVY_TESTS=OFF"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", options.build_dir, "--parallel",
                    "--target", "postavy"], check=True,
                   stdout=subprocess.DEVNULL)
    program = os.path.join(options.build_dir, "postavy")
    sizes = [1] if options.short else [1, 4, 8]
    print(f"| paste into the name | {'floor':>8} | {'at the end':>10} | "
          f"{'in the middle':>13} |")
    print(f"|---|---:|---:|---:|")
    for mib in sizes:
        size = mib * MIB
        floor = floor_time(size)
        end = program_time(program, size, middle=False)
        middle = program_time(program, size, middle=True)
        print(f"| {mib} MiB | {floor:7.2f}s | {end:9.2f}s | {middle:12.2f}s |")
        sys.stdout.flush()
    print()
    print("| lines pasted past the last answer | to the program's end |")
    print("|---|---:|")
    for lines in [300, 3000]:
        print(f"| {lines:,} | {rest_time(program, lines):.2f}s |")
    print(f"| 1, after an answer of 5,000 bytes to the one before | "
          f"{rest_time(program, 1, b'n' * 5000):.2f}s |")
    if options.short:
        return
    # readline, as bash's read -e uses it, beside the program.
    bash_read = ["bash", "--norc", "--noprofile", "-c",
                 f"read -e -p '{JMENO.decode()}' jmeno"]
    ours = bytes_per_key([program], JMENO, KEYS)
    readline = bytes_per_key(bash_read, JMENO, KEYS)
    print()
    print("| key | bytes written | by readline |")
    print("|---|---:|---:|")
    for key, our, their in zip(KEYS, ours, readline):
        print(f"| {key!r} | {our} | {their} |")
    print(f"| all {len(KEYS)} | {sum(ours)} | {sum(readline)} |")
    first = b"x" * 60
    ours = bytes_per_key([program], JMENO, PAST_THE_EDGE, 40, first)
    readline = bytes_per_key(bash_read, JMENO, PAST_THE_EDGE, 40, first)
    just_one = sum(1 for written in ours if written == 1)
    print()
    print("| typing past the edge of 40 columns | bytes written | "
          "keys that wrote one byte |")
    print("|---|---:|---:|")
    print(f"| postavy, {len(PAST_THE_EDGE)} keys | {sum(ours)} | "
          f"{just_one} |")
    print(f"| readline, {len(PAST_THE_EDGE)} keys | {sum(readline)} | "
          f"{sum(1 for written in readline if written == 1)} |")
    line = bytes(ord("a") + i % 26 for i in range(100))
    ours = bytes_per_key([program], JMENO, WALK_BACK, 40, line)
    readline = bytes_per_key(bash_read, JMENO, WALK_BACK, 40, line)
    print()
    print("| Left from the end of 100 letters in 40 columns | bytes written | "
          "keys that wrote one byte |")
    print("|---|---:|---:|")
    for who, written in (("postavy", ours), ("readline", readline)):
        print(f"| {who}, {len(WALK_BACK)} keys | {sum(written)} | "
              f"{sum(1 for n in written if n == 1)} |")


if __name__ == "__main__":
    main()
