#!/usr/bin/env python3
"""Checks that what a newcomer and a player read holds of the tree: the
README's two commands, its map of src/, its install line, the CMake it asks
for and the test groups it says are not run everywhere, and the underlines
of ČTIMNE.txt.

Usage: dokumenty_test.py SOURCE_FOLDER VERSION
"""

import ast
import glob
import json
import os
import re
import sys
import unittest

ROOT = "."
VERSION = ""

# Every command the end-to-end tests run, and the Debian package that has
# it; None for a package every Debian system has (Essential: yes).
TOOLS = {
    "ldd": None,  # libc-bin
    "sh": None,  # dash
    "pgrep": "procps",
    "pkill": "procps",
    "setpriv": "util-linux",
    "unshare": "util-linux",
    "strace": "strace",
    "tmux": "tmux",
    "umount": "mount",
}
# What building and running the tests takes besides.
BUILDING = ["g++", "cmake", "libgtest-dev", "python3"]


def readme():
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
        return f.read()


def commands_run(source):
    """The commands that a test module's code runs: the first word of each
    list given to subprocess.run or Popen, assigned to `command` or made by
    a method `tmux`, and each name asked of shutil.which."""
    found = set()

    def first_word(node):
        while isinstance(node, ast.BinOp):
            node = node.left
        if (isinstance(node, ast.List) and node.elts and
                isinstance(node.elts[0], ast.Constant) and
                isinstance(node.elts[0].value, str)):
            found.add(node.elts[0].value)

    for node in ast.walk(ast.parse(source)):
        if isinstance(node, ast.Call) and node.args:
            name = getattr(node.func, "attr", getattr(node.func, "id", ""))
            if name in ("run", "Popen", "check_output"):
                first_word(node.args[0])
            if name == "which" and isinstance(node.args[0], ast.Constant):
                found.add(node.args[0].value)
        elif isinstance(node, ast.Assign) and any(
                getattr(target, "id", "") == "command"
                for target in node.targets):
            first_word(node.value)
        elif isinstance(node, ast.FunctionDef) and node.name == "tmux":
            for inner in ast.walk(node):
                if isinstance(inner, ast.Return):
                    first_word(inner.value)
    return found


class Readme(unittest.TestCase):

    def test_the_first_command_builds_only_the_program_and_runs_it(self):
        start, tests = readme().split("\n")[2:4]
        self.assertIn("cmake --build build --target postavy &&", start)
        self.assertTrue(start.endswith("&& ./build/postavy"), start)
        self.assertNotIn("--target", tests)
        self.assertIn("ctest --test-dir build", tests)

    def test_the_map_names_every_file_of_src_and_no_other(self):
        text = readme()
        start = text.index("The code in `src/` is in layers")
        end = text.index("Everything below runs in `.ci/run`")
        named = set(re.findall(r"`([a-z_]+(?:\.[a-z.]+)?)`",
                               text[start:end]))
        files = [os.path.basename(path)
                 for path in glob.glob(os.path.join(ROOT, "src", "*"))]
        for name in files:
            unit = re.sub(r"\.(h|cpp)$", "", name)
            with self.subTest(file=name):
                self.assertTrue(name in named or unit in named,
                                f"src/{name} is not in the README's map")
        units = set(files) | {re.sub(r"\.(h|cpp)$", "", f) for f in files}
        for name in named:
            if name.endswith(".txt"):
                continue
            with self.subTest(named=name):
                self.assertIn(name, units,
                              f"the map names {name}, which src/ lacks")

    def test_the_install_line_has_every_package_the_tests_run(self):
        [line] = [line for line in readme().splitlines()
                  if line.startswith("    sudo apt-get install g++ ")]
        packages = line.split()[3:]
        used = set()
        for path in glob.glob(os.path.join(ROOT, "tests", "e2e", "*.py")):
            with open(path, encoding="utf-8") as f:
                used |= commands_run(f.read())
        for command in sorted(used):
            with self.subTest(command=command):
                self.assertIn(command, TOOLS,
                              f"the tests run {command}: which package?")
                if TOOLS[command] is not None:
                    self.assertIn(TOOLS[command], packages)
        for package in BUILDING:
            self.assertIn(package, packages)


    def test_the_cmake_it_asks_for_reads_the_presets(self):
        # Each version of the presets file is read from a CMake on.
        reads_from = {1: (3, 19), 2: (3, 20), 3: (3, 21), 4: (3, 23),
                      5: (3, 24), 6: (3, 25), 7: (3, 27), 8: (3, 28)}
        with open(os.path.join(ROOT, "CMakePresets.json"),
                  encoding="utf-8") as f:
            presets = json.load(f)["version"]
        with open(os.path.join(ROOT, "CMakeLists.txt"),
                  encoding="utf-8") as f:
            minimum = re.search(r"cmake_minimum_required\(VERSION (\d+)\.(\d+)",
                                f.read()).groups()
        minimum = tuple(int(part) for part in minimum)
        said = re.search(r"CMake (\d+)\.(\d+) nebo novější", readme()).groups()
        self.assertEqual(tuple(int(part) for part in said), minimum)
        self.assertGreaterEqual(minimum, reads_from[presets])

    def test_the_groups_a_system_cant_run_are_named_with_why(self):
        with open(os.path.join(ROOT, "tests", "CMakeLists.txt"),
                  encoding="utf-8") as f:
            cmake = f.read()
        groups = {name: re.search(rf"set\({name} ([^)]*)\)", cmake)[1].split()
                  for name in ("jen_pro_windows", "jen_s_terminalem")}
        text = " ".join(readme().split())
        said = re.search(r"`e2e\.windows` je jen pro program pro Windows a "
                         r"(.*?) jen pro ostatní, protože Wine programu pro "
                         r"Windows žádný pseudoterminál nedá", text)
        self.assertIsNotNone(said, "the README names no such groups")
        self.assertEqual(groups["jen_pro_windows"], ["windows"])
        self.assertEqual(re.findall(r"`e2e\.(\w+)`", said[1]),
                         groups["jen_s_terminalem"])
        # Each of those groups skips on Windows for that reason, where it
        # is run there by hand.
        for group in groups["jen_s_terminalem"]:
            with open(os.path.join(ROOT, "tests", "e2e", f"{group}_test.py"),
                      encoding="utf-8") as f:
                self.assertIn("Wine gives the Windows program no "
                              "pseudo-terminal", f.read(), group)


class Ctimne(unittest.TestCase):

    def test_every_heading_is_underlined_to_its_length(self):
        with open(os.path.join(ROOT, "doc", "ctimne.txt"),
                  encoding="utf-8") as f:
            lines = f.read().replace("@PROJECT_VERSION@", VERSION).split("\n")
        headings = 0
        for above, line in zip(lines, lines[1:]):
            if line and set(line) <= set("=-") and len(line) > 2:
                headings += 1
                with self.subTest(heading=above):
                    self.assertEqual(len(line), len(above))
        self.assertGreater(headings, 1)


if __name__ == "__main__":
    ROOT, VERSION = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:])
