#!/usr/bin/env python3
"""Walks every code point of the width and word tables in src/ against the
Unicode database they were made from, by making them again: a range moved,
widened or dropped by hand shows as the code points it changed. (The width
table is also walked against the C library's wcwidth, by a unit test.)

Usage: tabulky_test.py SOURCE_FOLDER
Exits 77, skipped, where Python's Unicode is not the tables' version.
"""

import os
import re
import subprocess
import sys
import unicodedata
import unittest

ROOT = "."
TABLES = {"sirky": "sirka_tabulka.inc", "slova": "slova_tabulka.inc"}


def version_of(path):
    with open(path, encoding="utf-8") as f:
        found = re.search(r"from Unicode (\S+);", f.readline())
    return found.group(1) if found else None


def code_points(text):
    """Each table of `text` by its name, as the set of its code points."""
    tables = {}
    for name, body in re.findall(r"constexpr Rozsah (\w+)\[\][^{]*\{(.*?)\};",
                                 text, re.S):
        points = set()
        for first, last in re.findall(r"\{0x([0-9A-F]+), 0x([0-9A-F]+)\}",
                                      body):
            points.update(range(int(first, 16), int(last, 16) + 1))
        tables[name] = points
    return tables


class Tabulky(unittest.TestCase):

    def test_every_code_point_is_where_unicode_puts_it(self):
        for kind, file_name in TABLES.items():
            with self.subTest(file_name):
                made = subprocess.run(
                    [sys.executable,
                     os.path.join(ROOT, "tools", "tabulky_unicode.py"), kind],
                    capture_output=True, text=True, check=True).stdout
                with open(os.path.join(ROOT, "src", file_name),
                          encoding="utf-8") as f:
                    kept = f.read()
                wanted, found = code_points(made), code_points(kept)
                self.assertEqual(sorted(found), sorted(wanted))
                for name, points in wanted.items():
                    wrong = sorted(points ^ found[name])
                    self.assertEqual(
                        [f"U+{code:04X}" for code in wrong[:10]], [],
                        f"{file_name}, table {name}: {len(wrong)} code points "
                        f"where Unicode {unicodedata.unidata_version} has "
                        f"them otherwise, the first of them")
                # What the ranges do not show, the layout, is the tool's too.
                self.assertEqual(kept, made, file_name)


if __name__ == "__main__":
    ROOT = sys.argv.pop(1)
    for file_name in TABLES.values():
        version = version_of(os.path.join(ROOT, "src", file_name))
        if version != unicodedata.unidata_version:
            print(f"skipped: src/{file_name} is of Unicode {version}, this "
                  f"Python's database of {unicodedata.unidata_version}")
            sys.exit(77)
    unittest.main()
