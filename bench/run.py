#!/usr/bin/env python3
"""Builds the Release program and its benchmarks, measures them, and prints
one table of figures with the budget of each. It reports; it never fails on a
figure.

Usage: bench/run.py [--short] [--build-dir DIR]

Instructions are counted with valgrind's callgrind, system calls with strace
and peak resident memory with GNU time, so the figures hold on a busy
machine. --short runs smaller sessions, for CI.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import statistics
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LAST_PROMPT = "Přejete si zadat další postavu? (ano/ne): "


def build(build_dir):
    subprocess.run(["cmake", "-S", ROOT, "-B", build_dir,
                    "-DCMAKE_BUILD_TYPE=Release", "-DPOSTAVY_BENCH=ON",
                    "-DPOSTAVY_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "--parallel",
                    "--target", "benchmarks"], check=True,
                   stdout=subprocess.DEVNULL)


def session(folder, count):
    """A file of answers that makes `count` characters and saves none."""
    path = os.path.join(folder, f"session-{count}")
    with open(path, "w", encoding="utf-8") as f:
        for i in range(count):
            f.write(f"Postava {i}\nne\n{'ano' if i + 1 < count else 'ne'}\n")
    return path


def long_name(folder, size):
    """A session whose name is `size` bytes of Czech text: ASCII with a
    two-byte letter every few characters."""
    path = os.path.join(folder, f"name-{size}")
    text = "Příliš žluťoučký kůň úpěl ďábelské ódy. ".encode()
    name = (text * (size // len(text) + 1))[:size]
    name = name.decode("utf-8", "ignore").encode()
    name += b"x" * (size - len(name))
    with open(path, "wb") as f:
        f.write(name + b"\nne\nne\n")
    return path


def run_with(prefix, program, input_path, folder):
    with open(input_path, "rb") as stdin:
        result = subprocess.run(prefix + [program], stdin=stdin,
                                stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, cwd=folder)
    return result


def instructions(program, input_path, folder):
    out = os.path.join(folder, "callgrind.out")
    result = run_with(["valgrind", "--tool=callgrind",
                       f"--callgrind-out-file={out}"], program, input_path,
                      folder)
    if result.returncode != 0:
        sys.exit(result.stderr.decode())
    with open(out) as f:
        return int(re.search(r"^summary: (\d+)", f.read(), re.M)[1])


def system_calls(program, input_path, folder):
    """Writes to standard output and reads of standard input."""
    log = os.path.join(folder, "strace.log")
    run_with(["strace", "-e", "trace=read,write", "-o", log], program,
             input_path, folder)
    with open(log) as f:
        calls = f.read()
    return len(re.findall(r"^write\(1,", calls, re.M)), \
        len(re.findall(r"^read\(0,", calls, re.M))


def wall_times(programs, input_path, folder, runs):
    """Median wall time in ms of each program, run in turn `runs` times, so
    that whatever else the machine does weighs on all of them alike."""
    times = [[] for _ in programs]
    for _ in range(runs):
        for i, program in enumerate(programs):
            with open(input_path, "rb") as stdin:
                start = time.perf_counter()
                subprocess.run([program], stdin=stdin,
                               stdout=subprocess.DEVNULL, cwd=folder)
                times[i].append(time.perf_counter() - start)
    return [statistics.median(t) * 1000 for t in times]


def peak_memory(program, input_path, folder, runs=1):
    """Peak resident memory in KiB, the median of `runs` runs."""
    peaks = []
    for _ in range(runs):
        result = run_with(["/usr/bin/time", "-f", "%M"], program, input_path,
                          folder)
        peaks.append(int(result.stderr.split()[-1]))
    return statistics.median(peaks)


def microbenchmarks(program, short):
    result = subprocess.run(
        [program, "--benchmark_format=json",
         f"--benchmark_min_time={0.01 if short else 0.5}"],
        check=True, capture_output=True)
    return [(b["name"], b["cpu_time"], b["time_unit"])
            for b in json.loads(result.stdout)["benchmarks"]]


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("--short", action="store_true")
    parser.add_argument("--build-dir", default=os.path.join(ROOT, "build-bench"))
    options = parser.parse_args()
    for tool in ("cmake", "valgrind", "strace", "/usr/bin/time"):
        if shutil.which(tool) is None:
            sys.exit(f"run.py: needs {tool}")

    build(options.build_dir)
    program = os.path.join(options.build_dir, "postavy")
    minimal = os.path.join(options.build_dir, "bench", "nejmensi")
    floor = os.path.join(options.build_dir, "bench", "podlaha")
    name_floor = os.path.join(options.build_dir, "bench", "podlaha_jmeno")
    micro = os.path.join(options.build_dir, "bench", "postavy_mikro")
    count = 2000 if options.short else 20000
    wall_runs = 200 if options.short else 500
    # Both memory sessions are long enough to fill the input block and the
    # output buffer, so what differs between them is memory kept per character.
    memory_count = 5000
    long_count = 20000 if options.short else 50000
    name_size = 8 << 20

    rows = []

    def row(what, figure, budget, met):
        rows.append((what, figure, budget, "yes" if met else "NO"))

    with tempfile.TemporaryDirectory() as folder:
        one = session(folder, 1)
        many = session(folder, count)
        some = session(folder, memory_count)
        very_many = session(folder, long_count)
        name = long_name(folder, name_size)

        writes, reads = system_calls(program, many, folder)
        size_kib = os.path.getsize(many) / 1024
        row(f"write calls per character ({count:,} declined saves)",
            f"{writes / count:.2f}", "3", writes == 3 * count)
        row(f"read calls for {size_kib:,.0f} KiB of answers", f"{reads}",
            "blocks, not lines", reads < count / 10)

        total = instructions(program, many, folder)
        row(f"instructions per character ({count:,}, start-up included)",
            f"{total / count:,.0f}", "<= 8,000", total / count <= 8000)

        start = instructions(program, one, folder)
        floor_start = instructions(floor, one, folder)
        row("start-up instructions: 1-character session / C floor",
            f"{start / floor_start:.3f} ({start:,} / {floor_start:,})",
            "<= 1.6", start / floor_start <= 1.6)
        wall, floor_wall = wall_times([program, floor], one, folder,
                                      wall_runs)
        row(f"start-up wall time: 1-character session / C floor "
            f"(median of {wall_runs})",
            f"{wall / floor_wall:.3f} ({wall:.2f} / {floor_wall:.2f} ms)",
            "<= 1.25", wall / floor_wall <= 1.25)
        yardstick = instructions(minimal, one, folder)
        row("start-up instructions: 1-character session / C++ one-liner",
            f"{start / yardstick:.3f} ({start:,} / {yardstick:,})",
            "<= 1.2", start / yardstick <= 1.2)

        short_peak = peak_memory(program, some, folder, runs=5)
        long_peak = peak_memory(program, very_many, folder, runs=5)
        growth = long_peak / short_peak - 1
        row(f"peak memory, {memory_count:,} / {long_count:,} characters "
            f"(median of 5)",
            f"{short_peak:,} / {long_peak:,} KiB ({growth:+.1%})",
            "within 10 %", abs(growth) <= 0.10)

        mib = name_size >> 20
        name_instructions = instructions(program, name, folder)
        per_byte = name_instructions / name_size
        row(f"{mib} MiB Czech name: instructions per byte",
            f"{per_byte:.1f}", "<= 4", per_byte <= 4)
        floor_per_byte = instructions(name_floor, name, folder) / name_size
        row(f"{mib} MiB Czech name: instructions / C floor",
            f"{per_byte / floor_per_byte:.2f} ({per_byte:.1f} / "
            f"{floor_per_byte:.1f} per byte)", "<= 1",
            per_byte <= floor_per_byte)
        name_runs = 10 if options.short else 30
        wall, floor_wall = wall_times([program, name_floor], name, folder,
                                      name_runs)
        row(f"{mib} MiB Czech name: wall time / C floor "
            f"(median of {name_runs})",
            f"{wall / floor_wall:.3f} ({wall:.1f} / {floor_wall:.1f} ms)",
            "<= 1", wall <= floor_wall)
        name_peak = peak_memory(program, name, folder)
        ratio = name_peak * 1024 / name_size
        row(f"{mib} MiB name: peak memory / name size",
            f"{ratio:.2f} ({name_peak:,} KiB)", "<= 4", ratio <= 4)

    for name, time, unit in microbenchmarks(micro, options.short):
        rows.append((f"microbenchmark {name}", f"{time:,.1f} {unit}", "", ""))

    header = ("measure", "figure", "budget", "met")
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(4)]
    for line in [header, tuple("-" * w for w in widths)] + rows:
        print("| " + " | ".join(c.ljust(w) for c, w in zip(line, widths))
              + " |")


if __name__ == "__main__":
    main()
