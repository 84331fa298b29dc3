#!/usr/bin/env python3
"""Runs one group of end-to-end tests against the built program.

Usage: run.py [--sanitized] [--porucha LIBRARY] [--zaznamy HELPER]
              [-k PATTERN]... GROUP
              PROGRAM [ARG...]

GROUP is a module of this folder without its _test.py: dialogue, editing,
and so on. PROGRAM [ARG...] is the program's command line, which may start
with an emulator (for example wine for the Windows program). --sanitized
says that the program is built with AddressSanitizer, whose quarantine of
freed memory makes its peak memory grow by design, and whose runtime must
be loaded before the fault library. --porucha gives the library built from
porucha.c, which makes chosen calls of the program fail. --zaznamy gives
the Windows helper that puts key records in the console's input before it
runs the program. -k runs only the
tests whose names hold PATTERN. The exit status is 1 when a test failed;
77, the status CTest reports as skipped, when every test was skipped or
some were for want of a tool or a right this machine lacks (the last line
says which); and 0 otherwise.
"""

import argparse
import importlib
import sys
import unittest

import base


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("--sanitized", action="store_true")
    parser.add_argument("--porucha")
    parser.add_argument("--zaznamy")
    parser.add_argument("-k", dest="patterns", action="append")
    parser.add_argument("group")
    parser.add_argument("program", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    if not options.program:
        parser.error("no program given")
    base.configure(options.program, sanitized=options.sanitized,
                   porucha=options.porucha, zaznamy=options.zaznamy)
    group = importlib.import_module(options.group + "_test")

    loader = unittest.TestLoader()
    if options.patterns:
        loader.testNamePatterns = [f"*{p}*" for p in options.patterns]
    suite = loader.loadTestsFromModule(group)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    if not result.wasSuccessful():
        return 1
    lacking = sorted({reason[len(base.LACKING):]
                      for _, reason in result.skipped
                      if reason.startswith(base.LACKING)})
    if lacking:
        count = sum(reason.startswith(base.LACKING)
                    for _, reason in result.skipped)
        print(f"{options.group}: {count} of {result.testsRun} tests skipped "
              f"for want of: {'; '.join(lacking)}", flush=True)
        return 77
    return 77 if len(result.skipped) == result.testsRun else 0


if __name__ == "__main__":
    sys.exit(main())
