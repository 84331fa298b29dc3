"""What the end-to-end tests share: the program's command line, its
questions and sheets, a folder of its own for each test, the fault
library's environment, and the program at a pseudo-terminal."""

import errno
import os
import re
import resource
import select
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

# Set by configure(), which the runner calls before it imports any group's
# module: the groups take these names as they stand then.
PROGRAM = []  # the program's command line, perhaps behind an emulator
SANITIZED = False  # built with AddressSanitizer and UBSan
SANITIZER_RUNTIME = None  # the ASan runtime the program loads, if sanitized
WINDOWS = False
PORUCHA = None  # the fault library, porucha.c
ZAZNAMY = None  # the Windows helper zaznamy_konzole.cpp
LINE_END = b"\n"

# The reason of a skip for want of a tool or a right that the machine could
# be given; run.py reports a group with such skips as skipped.
LACKING = "lacking here: "


def lacking(test, what):
    """Skips `test` for want of `what`, a tool or a right this machine
    lacks."""
    test.skipTest(LACKING + what)


def configure(program, sanitized=False, porucha=None, zaznamy=None):
    """Sets the program's command line and what it was built with."""
    global PROGRAM, SANITIZED, SANITIZER_RUNTIME, WINDOWS, PORUCHA, LINE_END
    global ZAZNAMY
    SANITIZED = sanitized
    PORUCHA = porucha and os.path.abspath(porucha)
    ZAZNAMY = zaznamy and os.path.abspath(zaznamy)
    # Tests run in folders of their own, so paths are made absolute.
    PROGRAM = [os.path.abspath(arg) if os.path.exists(arg) else arg
               for arg in program]
    WINDOWS = any(arg.lower().endswith(".exe") for arg in PROGRAM)
    LINE_END = b"\r\n" if WINDOWS else b"\n"
    if SANITIZED and not WINDOWS:
        SANITIZER_RUNTIME = asan_runtime(PROGRAM[-1])


def asan_runtime(program):
    """The path of the ASan runtime that `program` links, or None."""
    listing = subprocess.run(["ldd", program], capture_output=True,
                             text=True).stdout
    match = re.search(r"^\s*libasan\.so[.\d]* => (\S+)", listing, re.M)
    return match and match[1]

JMENO = "Zadejte jméno postavy: ".encode()
ULOZIT = "Přejete si uložit postavu do textového souboru? (ano/ne): ".encode()
SOUBOR = "Zadejte jméno souboru (dle konvencí vašeho OS): ".encode()
EXISTUJE = "Tento soubor již existuje, zadejte jiný název: ".encode()
DALSI = "Přejete si zadat další postavu? (ano/ne): ".encode()

MAPA = r"\{((?:'[^'\n]+': \d(?:, )?)*)\}"
KARTA = re.compile(
    (
        r"\n(?P<jmeno>[^\n]*)\n(?P<podtrzeni>=*)\n"
        r"Maximální stáří: (?P<vek>\d+) let\. {12}\n\n"
        r"Atributy\n\{'obr': (?P<obr>\d), 'kon': (?P<kon>\d), "
        r"'sarm': (?P<sarm>\d), 'vyr': (?P<vyr>\d), 'int': (?P<int>\d), "
        r"'roz': (?P<roz>\d)\} {12}\n\n"
        r"Nadání\n" + MAPA.replace("(", "(?P<nadani>", 1) + r"\n\n"
        r"Vady\n" + MAPA.replace("(", "(?P<vady>", 1) + r"\n\n"
        r"Body zázemí: (?P<body>\d+)\.\n"
    ).encode()
)


def run(answers, cwd, stdout=subprocess.PIPE):
    """Runs the program with `answers` (bytes) as its standard input. The
    Windows program's output and errors, whose lines end in CR LF, are given
    with LF, as the other's, once no line is seen to end otherwise."""
    result = subprocess.run(
        PROGRAM, input=answers, stdout=stdout, stderr=subprocess.PIPE,
        cwd=cwd, timeout=120)
    output, errors = result.stdout, result.stderr
    if WINDOWS and output is not None:
        output = with_lf(output)
    if WINDOWS:
        errors = with_lf(errors)
    return result.returncode, output, errors


def with_lf(output):
    """The Windows program's `output` with its line ends, each CR LF, as
    LF."""
    if any(not line.endswith(b"\r") for line in output.split(b"\n")[:-1]):
        raise AssertionError(f"a line ends in LF alone: {output[:2000]}")
    return output.replace(b"\r\n", b"\n")


LONG_NAME = "Příliš žluťoučký kůň úpěl ďábelské ódy. " * 4000


def sheets_in(test, output, names):
    """Checks that `output` holds one well-formed sheet for each of `names`,
    in order, after its name prompt, and returns the sheets."""
    if WINDOWS and b"\r" in output:
        output = with_lf(output)
    sheets = []
    position = 0
    for name in names:
        test.assertEqual(output[position:position + len(JMENO)], JMENO)
        position += len(JMENO)
        match = KARTA.match(output, position)
        test.assertIsNotNone(match, output[position:position + 2000])
        check_sheet(test, match, name)
        sheets.append(match.group(0))
        position = match.end()
        test.assertEqual(output[position:position + 1], b"\n")
        position += 1
        next_prompt = output.find(JMENO, position)
        position = next_prompt if next_prompt >= 0 else len(output)
    return sheets


def check_sheet(test, match, name):
    shown = match.group("jmeno").decode()
    test.assertEqual(shown, name)
    test.assertEqual(match.group("podtrzeni").decode(), "=" * len(name))
    attributes = [int(match.group(k))
                  for k in ("obr", "kon", "sarm", "vyr", "int", "roz")]
    for value in attributes:
        test.assertIn(value, range(1, 6))
    kon = attributes[1]
    test.assertIn(int(match.group("vek")), range(20 * kon + 2, 20 * kon + 21))
    test.assertIn(int(match.group("body")), range(2, 21))
    talents = match.group("nadani").decode()
    flaws = match.group("vady").decode()
    entries = re.findall(r"'([^']+)': (\d)", talents + ", " + flaws)
    names = [entry[0] for entry in entries]
    test.assertEqual(len(names), len(set(names)), names)
    for _, level in entries:
        test.assertIn(int(level), range(1, 6))


def saved(sheet):
    return sheet.replace(b"\n", LINE_END)


class InTmux:
    """A test's own tmux server, its terminal: keys are sent to its one
    pane. The test's setUp calls start_tmux() first."""

    def start_tmux(self):
        self.socket = f"postavy-{os.getpid()}-{id(self)}"
        self.addCleanup(subprocess.run, self.tmux("kill-server"),
                        capture_output=True)

    def tmux(self, *arguments):
        return ["tmux", "-L", self.socket, "-f", os.devnull] + list(arguments)

    def keys(self, *keys):
        """Sends tmux's names of keys."""
        subprocess.run(self.tmux("send-keys", "-t", "0") + list(keys),
                       check=True)

    def text(self, text):
        """Types `text` as it is."""
        subprocess.run(self.tmux("send-keys", "-t", "0", "-l", text),
                       check=True)


class InFolder(unittest.TestCase):
    """Each test runs the program in a new empty folder, `self.cwd`."""

    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.cwd = folder.name

    def path(self, name):
        return os.path.join(self.cwd, name)

    def read(self, name):
        """The bytes of the file `name` in the test's folder."""
        with open(self.path(name), "rb") as f:
            return f.read()

    def empty_folder(self):
        for name in os.listdir(self.cwd):
            os.remove(self.path(name))

    def fault_environment(self, faults="", action="", pause=None):
        """The environment that loads the fault library (see porucha.c) into
        the program with `faults`, the action within a call `action` and the
        folder `pause` to hold a save at; skips where there is none. The
        sanitizers' runtime, where the program has it, is loaded first, as
        it must be."""
        if WINDOWS or PORUCHA is None:
            self.skipTest("needs the fault library for this program")
        preload = PORUCHA
        if SANITIZER_RUNTIME is not None:
            preload = SANITIZER_RUNTIME + ":" + PORUCHA
        env = dict(os.environ, LD_PRELOAD=preload, PORUCHA=faults,
                   PORUCHA_UVNITR=action)
        if pause is not None:
            env["PORUCHA_PAUZA"] = pause
        return env


def mounted_by_path(test, *options):
    """Mounts, in a new folder in `test`'s, a file system served by path
    (fuse_by_path.py with `options`) over another new folder, until the
    test ends; returns the backing folder's path and the mount's. Skips
    where FUSE or Debian's python3-fusepy is lacking, or the right to mount."""
    if not hasattr(os, "geteuid") or os.geteuid() != 0:
        lacking(test, "root, to mount a FUSE file system")
    if not os.path.exists("/dev/fuse"):
        lacking(test, "/dev/fuse")
    server = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                          "fuse_by_path.py")
    probe = subprocess.run([sys.executable, server, "--help"],
                           capture_output=True, text=True)
    if probe.returncode != 0:
        lacking(test, "python3-fusepy and libfuse2: " + probe.stderr.strip()
                .splitlines()[-1])
    backing = tempfile.mkdtemp(prefix="backing", dir=test.cwd)
    mount = tempfile.mkdtemp(prefix="mount", dir=test.cwd)
    process = subprocess.Popen([sys.executable, server, backing, mount] +
                               list(options), stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)

    def unmount():
        subprocess.run(["umount", mount], stderr=subprocess.DEVNULL)
        process.wait(timeout=60)
        process.stderr.close()

    deadline = time.monotonic() + 30
    while not os.path.ismount(mount):
        if process.poll() is not None:
            lacking(test, "the right to mount FUSE: " +
                    process.stderr.read().decode(errors="replace").strip())
        test.assertLess(time.monotonic(), deadline, "FUSE did not mount")
        time.sleep(0.02)
    test.addCleanup(unmount)
    return backing, mount


def utf16(text, order):
    """`text` as a UTF-16 file of byte order `order` ("le" or "be"), with its
    byte-order mark, as PowerShell and Notepad save it."""
    if order == "le":
        return b"\xff\xfe" + text.encode("utf-16-le", "surrogatepass")
    return b"\xfe\xff" + text.encode("utf-16-be", "surrogatepass")


def umask():
    """This process's file mode creation mask, which the program gets."""
    mask = os.umask(0)
    os.umask(mask)
    return mask


def signals_as_by_default():
    """Undoes what a shell does to a command it starts in the background,
    which ignores Ctrl+C and Ctrl+\\, and keeps a core dump out of the
    test's folder."""
    for sig in (signal.SIGINT, signal.SIGQUIT):
        signal.signal(sig, signal.SIG_DFL)
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def child_of(pid):
    """The one child process of `pid`."""
    with open(f"/proc/{pid}/task/{pid}/children") as f:
        [child] = f.read().split()
    return int(child)


def wait_with_cpu_time(process):
    """Waits for `process`; its exit status and the CPU seconds it used."""
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    return process.returncode, usage.ru_utime + usage.ru_stime


def strace_or_skip(test, under_wine=False):
    """Skips `test` unless strace can trace a program here; under Wine, only
    a test that says it can be shown there runs."""
    if WINDOWS and not under_wine:
        test.skipTest("Wine makes the program's system calls its own way")
    if SANITIZED:
        # LeakSanitizer stops at a tracer, and the runtime's own calls would
        # join the save's.
        test.skipTest("the sanitizers' runtime can't be traced")
    if shutil.which("strace") is None:
        lacking(test, "strace")
    probe = subprocess.run(["strace", "-qq", "-o", os.devnull, "true"],
                           capture_output=True)
    if probe.returncode != 0:
        lacking(test, "the right to trace with strace: " +
                probe.stderr.decode(errors="replace").strip())


def fork_at_a_terminal(pty, cwd, term=None, output=None, errors=None,
                       keys=None, env=None, prepare=None):
    """Starts the program in `cwd` with a new pseudo-terminal as its
    standard streams (standard output to the file `output`, standard error
    to the file `errors`, and standard input from the descriptor `keys`,
    if given), in the environment `env`, if given, with TERM set to
    `term`, if given, after calling `prepare`, if given, in the child;
    returns its pid and the terminal's other end."""
    pid, terminal = pty.fork()
    if pid == 0:
        try:
            os.chdir(cwd)
            if env is not None:
                os.environ.clear()
                os.environ.update(env)
            signals_as_by_default()
            if term is not None:
                os.environ["TERM"] = term
            for path, stream in ((output, 1), (errors, 2)):
                if path is not None:
                    os.dup2(os.open(path, os.O_WRONLY | os.O_CREAT |
                                    os.O_TRUNC), stream)
            if keys is not None:
                os.dup2(keys, 0)
            if prepare is not None:
                prepare()
            os.execvp(PROGRAM[0], PROGRAM)
        finally:
            os._exit(127)
    return pid, terminal


def read_to_the_end(pid, terminal, seconds=120, keys=b""):
    """What the program started by fork_at_a_terminal shows until it ends,
    its exit status and the processor seconds it used; the terminal is
    closed then. `keys` are typed meanwhile, as the terminal takes them. A
    program still going after `seconds` is killed."""
    shown = b""
    deadline = time.monotonic() + seconds
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            os.kill(pid, signal.SIGKILL)
            break
        readable, writable, _ = select.select(
            [terminal], [terminal] if keys else [], [], left)
        if writable:
            keys = keys[os.write(terminal, keys[:4096]):]
        if not readable:
            continue
        try:
            piece = os.read(terminal, 65536)
        except OSError:
            break
        if not piece:
            break
        shown += piece
    _, status, usage = os.wait4(pid, 0)
    os.close(terminal)
    return (shown, os.waitstatus_to_exitcode(status),
            usage.ru_utime + usage.ru_stime)


class AtTerminal:
    """The program at a pseudo-terminal of `columns` columns and `rows` rows
    (0 for a terminal that doesn't say), TERM=xterm, its bytes read as they
    come: for tests of exactly what the terminal is sent."""

    def __init__(self, test, columns=80, rows=24, errors=None,
                 keys_apart=False, env=None, prepare=None):
        try:
            import pty
            import termios
        except ImportError:
            test.skipTest("no pseudo-terminals here")
        self.test = test
        self.termios = termios
        # Keys may come from a terminal of their own, whose input can end
        # while the program's output goes on.
        keys = None
        if keys_apart:
            self.keys, keys = os.openpty()
        self.pid, self.terminal = fork_at_a_terminal(
            pty, test.cwd, "xterm", errors=errors, keys=keys, env=env,
            prepare=prepare)
        if keys_apart:
            os.close(keys)
        else:
            self.keys = self.terminal
        self.resize(columns, rows)
        self.shown = b""  # all the program has shown
        self.asked = 0  # where in it the last prompt waited for ended

    def resize(self, columns, rows=24):
        import fcntl
        import struct
        fcntl.ioctl(self.terminal, self.termios.TIOCSWINSZ,
                    struct.pack("HHHH", rows, columns, 0, 0))

    def shown_until_quiet(self, quiet=0.3, first=None):
        """What comes until `quiet` seconds pass without a byte; the first
        bytes are waited for `first` seconds, however slow the machine."""
        shown = b""
        wait = quiet if first is None else first
        while select.select([self.terminal], [], [], wait)[0]:
            try:
                piece = os.read(self.terminal, 65536)
            except OSError:
                break
            if not piece:
                break
            shown += piece
            wait = quiet
        self.shown += shown
        return shown

    def question(self, prompt):
        """Waits until `prompt` is shown after the last one waited for, and
        the program reads keys one by one."""
        deadline = time.monotonic() + 60
        while prompt not in self.shown[self.asked:]:
            self.test.assertLess(time.monotonic(), deadline, self.shown)
            self.shown_until_quiet()
        self.asked = self.shown.index(prompt, self.asked) + len(prompt)
        self.raw()

    def raw(self):
        """Waits until the program has the terminal in its editor's mode."""
        deadline = time.monotonic() + 60
        while self.termios.tcgetattr(self.keys)[3] & self.termios.ICANON:
            self.test.assertLess(time.monotonic(), deadline)
            time.sleep(0.01)

    def type(self, keys):
        os.write(self.keys, keys)

    def end_input(self):
        """Hangs up the terminal the keys come from."""
        os.close(self.keys)

    def written(self, keys, first=60):
        """What the program writes for `keys`, once it is quiet again."""
        self.type(keys)
        return self.shown_until_quiet(first=first)

    def end(self, seconds=120):
        """All the program showed, once it has ended, its exit status and
        the processor seconds it used; see read_to_the_end."""
        rest, status, cpu = read_to_the_end(self.pid, self.terminal, seconds)
        if self.keys != self.terminal:
            try:
                os.close(self.keys)
            except OSError:
                pass  # hung up already
        self.shown += rest
        return self.shown, status, cpu
