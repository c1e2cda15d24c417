#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""zelcrossref against `wc -w` and against a plain Python script doing the same job,
then what replacing the listing safely costs, then extreme inputs.

usage: bench/zelcrossref/run.py [SIZE_MB] [ROUNDS] [PYTHON_ROUNDS] [EXTREME_MB] [EXTREME_ROUNDS]
Goals: at most 2 times the time of `wc -w`, at least 20 times faster than the
Python script, peak memory at most 4 times the file, on any input; one long
line no slower than the same bytes in short lines. Peak memory is the
child's maximum resident set size, the figure `/usr/bin/time -f %M` reports
(it includes the few megabytes of this script's own that a started program
inherits). Last come the inputs on which the program needs the most memory
for the bytes it reads (the generator's memory shapes).
The runs work on links to the generated inputs in a temporary folder, where
each one writes its listing over the one before, as a user's run does.
"""
import locale
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import benchlib  # noqa: E402

SCRIPT = Path(__file__).resolve().parent / "crossref.py"
PROGRAM = str(benchlib.BIN / "zelcrossref")
LISTING = "crossref-result.txt"
MEMORY_SHAPES = ("token-per-byte", "taking-turns", "distinct-lines", "odd-prefixes",
                 "line-end-string")


def main():
    size_mb = int(sys.argv[1]) if len(sys.argv) > 1 else 100
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    python_rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    extreme_mb = int(sys.argv[4]) if len(sys.argv) > 4 else 100
    extreme_rounds = int(sys.argv[5]) if len(sys.argv) > 5 else 3
    with tempfile.TemporaryDirectory() as workdir:
        generated = benchlib.generated_program(size_mb)
        program = benchlib.linked_into(workdir, generated, "program.zel")
        measure(program, generated.name, rounds, python_rounds)
        replacement_cost(program, rounds)
    with tempfile.TemporaryDirectory() as workdir:
        extremes(workdir, extreme_mb, extreme_rounds)
    with tempfile.TemporaryDirectory() as workdir:
        memory_extremes(workdir, extreme_mb, extreme_rounds)


def ours(source):
    return [PROGRAM, Path(source).name]


def measure(program, name, rounds, python_rounds):
    size = program.stat().st_size
    env = benchlib.quiet_environment()
    runs = benchlib.alternate({"zelcrossref": ours(program), "wc -w": ["wc", "-w", program.name]},
                              rounds, cwd=program.parent, env=env)
    python_runs = benchlib.alternate(
        {"zelcrossref": ours(program), "python": [sys.executable, str(SCRIPT), program.name]},
        python_rounds, cwd=program.parent, env=env)
    python_listing = benchlib.digest(program.parent / LISTING)
    benchlib.run_measured(ours(program), cwd=program.parent, env=env)
    same = benchlib.digest(program.parent / LISTING) == python_listing

    ours_s = benchlib.median_seconds(runs["zelcrossref"] + python_runs["zelcrossref"])
    wc_s = benchlib.median_seconds(runs["wc -w"])
    python_s = benchlib.median_seconds(python_runs["python"])
    peak = benchlib.peak_bytes(runs["zelcrossref"] + python_runs["zelcrossref"])
    print(f"input: {name}, {size / 1e6:.1f} MB; {rounds} rounds against wc -w, "
          f"{python_rounds} against Python; locale {locale.setlocale(locale.LC_CTYPE)}")
    print(f"zelcrossref median {ours_s:.3f} s, wc -w median {wc_s:.3f} s, "
          f"time ratio {ours_s / wc_s:.2f} (goal <= 2)")
    print(f"Python script median {python_s:.3f} s, zelcrossref {python_s / ours_s:.1f} times "
          f"faster (goal >= 20); same listing: {'yes' if same else 'NO'}")
    print(f"zelcrossref peak memory {peak / size:.2f} x file size (goal <= 4)")


def replacement_cost(program, rounds):
    """Runs that rename the listing over an earlier one, against runs with none there."""
    env = benchlib.quiet_environment()
    listing = program.parent / LISTING
    over, fresh = [], []
    for _ in range(rounds):
        over.append(benchlib.run_measured(ours(program), cwd=program.parent, env=env))
        listing.unlink()
        fresh.append(benchlib.run_measured(ours(program), cwd=program.parent, env=env))
    over_s, fresh_s = benchlib.median_seconds(over), benchlib.median_seconds(fresh)
    print(f"replacing an earlier listing: {over_s:.3f} s against {fresh_s:.3f} s with none "
          f"there; the safe replacement costs {over_s - fresh_s:.3f} s "
          f"({(over_s - fresh_s) / fresh_s * 100:.0f} %) on this file system")


def extremes(workdir, size_mb, rounds):
    env = benchlib.quiet_environment()

    def linked(shape):
        return benchlib.linked_into(workdir, benchlib.generated_program(size_mb, shape=shape))

    a_lines = linked("a-lines")
    runs = benchlib.alternate({"zelcrossref": ours(a_lines), "wc -w": ["wc", "-w", a_lines.name]},
                              rounds, cwd=workdir, env=env)
    ours_s, wc_s = (benchlib.median_seconds(runs["zelcrossref"]),
                    benchlib.median_seconds(runs["wc -w"]))
    print(f"\"a\" on each of {size_mb * 500_000:,} lines, {rounds} rounds: {ours_s:.3f} s, "
          f"{ours_s / wc_s:.2f} x wc -w ({wc_s:.3f} s); peak memory "
          f"{benchlib.peak_bytes(runs['zelcrossref']) / a_lines.stat().st_size:.2f} x file size "
          f"(goal <= 4)")
    benchlib.against_short_lines(f"\"a \" {size_mb * 500_000:,} times on one line, {rounds} rounds",
                                 ours, linked("a-blanks"), linked("a-short"), rounds,
                                 cwd=workdir, env=env)
    benchlib.against_short_lines(f"one {size_mb} MB line of expressions, {rounds} rounds", ours,
                                 linked("long-line"), linked("short-lines"), rounds,
                                 cwd=workdir, env=env)


def memory_extremes(workdir, size_mb, rounds):
    env = benchlib.quiet_environment()
    for shape in MEMORY_SHAPES:
        source = benchlib.linked_into(workdir, benchlib.generated_program(size_mb, shape=shape))
        runs = [benchlib.run_measured(ours(source), cwd=workdir, env=env) for _ in range(rounds)]
        print(f"{shape}, {rounds} rounds: {benchlib.median_seconds(runs):.3f} s, peak memory "
              f"{benchlib.peak_bytes(runs) / source.stat().st_size:.2f} x file size (goal <= 4)")


if __name__ == "__main__":
    main()
