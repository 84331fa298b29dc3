#!/usr/bin/env python3
"""Prints the tables of code points that the line editor reads from
Python's own Unicode database, never from a locale, as ranges.

sirky: the tables of src/sirka_tabulka.inc, the code points that a terminal
shows two columns wide (East Asian Wide and Fullwidth) and those it shows in
no column of their own (combining marks, format characters), as glibc's
wcwidth has them in a UTF-8 locale.

slova: the tables of src/slova_tabulka.inc, the code points that words are
made of (letters, Unicode's L categories, and decimal digits, Nd) and the
combining marks (M) that join them.

Usage: tools/tabulky_unicode.py sirky > src/sirka_tabulka.inc
       tools/tabulky_unicode.py slova > src/slova_tabulka.inc
"""

import sys
import unicodedata

# What glibc's wcwidth takes beyond the categories, and xterm and tmux
# follow: the Hangul medial and final jamo (with Jamo Extended-B) join the
# syllable before them, and two blocks of symbols are wide.
HANGUL_JOINING = set(range(0x1160, 0x1200)) | set(range(0xD7B0, 0xD800))
ALSO_WIDE = set(range(0x3248, 0x3250)) | set(range(0x4DC0, 0x4E00))
# Format characters that are drawn, before the digits they stand over
# (Unicode's Prepended_Concatenation_Mark), and the soft hyphen.
DRAWN_FORMAT = set(range(0x600, 0x606)) | {0x6DD, 0x70F, 0x890, 0x891, 0x8E2,
                                             0x110BD, 0x110CD, 0xAD}


def ranges(test):
    found = []
    for code in range(0x110000):
        if not test(code):
            continue
        if found and found[-1][1] == code - 1:
            found[-1][1] = code
        else:
            found.append([code, code])
    return found


def wide(code):
    # Unassigned code points are wide only in the planes kept for CJK.
    if unicodedata.category(chr(code)) == "Cn":
        return 0x20000 <= code <= 0x3FFFD
    return code in ALSO_WIDE or \
        unicodedata.east_asian_width(chr(code)) in ("W", "F")


def zero(code):
    # Other format characters take no column: the bidirectional controls,
    # joiners, tags.
    if code in HANGUL_JOINING or (code not in DRAWN_FORMAT and
                                  unicodedata.category(chr(code)) == "Cf"):
        return True
    return unicodedata.category(chr(code)) in ("Mn", "Me")


def letter_or_digit(code):
    category = unicodedata.category(chr(code))
    return category[0] == "L" or category == "Nd"


def mark(code):
    return unicodedata.category(chr(code))[0] == "M"


def table(name, found):
    print(f"constexpr Rozsah {name}[] = {{  // NOLINT(modernize-avoid-c-arrays)")
    line = " "
    for first, last in found:
        item = f" {{0x{first:X}, 0x{last:X}}},"
        if len(line) + len(item) > 80:
            print(line)
            line = " "
        line += item
    print(line)
    print("};")


TABLES = {
    "sirky": [("siroke", wide), ("nulove", zero)],
    "slova": [("slovni", letter_or_digit), ("znacky", mark)],
}

if len(sys.argv) != 2 or sys.argv[1] not in TABLES:
    sys.exit(__doc__)
print(f"// Made by tools/tabulky_unicode.py {sys.argv[1]} from Unicode "
      f"{unicodedata.unidata_version}; do not edit.")
for name, test in TABLES[sys.argv[1]]:
    table(name, ranges(test))
