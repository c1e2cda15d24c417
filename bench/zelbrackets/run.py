#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""zelbrackets against `wc -w` on the same generated program, and on one long line
against the same bytes in short lines.

usage: bench/zelbrackets/run.py [SIZE_MB] [ROUNDS] [LONG_LINE_MB] [LONG_LINE_ROUNDS]
Goals: at most half the time of `wc -w`, peak memory at most 3 times the file;
one long line no slower than the same bytes in short lines.
"""
import locale
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import benchlib  # noqa: E402

PROGRAM = str(benchlib.BIN / "zelbrackets")


def main():
    size_mb = int(sys.argv[1]) if len(sys.argv) > 1 else 100
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    long_mb = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    long_rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    program = benchlib.generated_program(size_mb)
    benchlib.warm_cache(program)
    size = program.stat().st_size
    env = benchlib.quiet_environment()
    with tempfile.TemporaryDirectory() as workdir:
        runs = benchlib.alternate({
            "zelbrackets": [PROGRAM, str(program)],
            "wc -w": ["wc", "-w", str(program)],
        }, rounds, cwd=workdir, env=env)
        ours, baseline = (benchlib.median_seconds(runs["zelbrackets"]),
                          benchlib.median_seconds(runs["wc -w"]))
        print(f"input: {program.name}, {size / 1e6:.1f} MB; {rounds} alternating rounds; "
              f"locale {locale.setlocale(locale.LC_CTYPE)}")
        print(f"zelbrackets median {ours:.3f} s, wc -w median {baseline:.3f} s, "
              f"time ratio {ours / baseline:.2f} (goal <= 0.50)")
        print(f"zelbrackets peak memory {benchlib.peak_bytes(runs['zelbrackets']) / size:.3f} "
              f"x file size (goal <= 3)")
        long_line = benchlib.generated_program(long_mb, shape="long-line")
        short_lines = benchlib.generated_program(long_mb, shape="short-lines")
        benchlib.warm_cache(long_line)
        benchlib.warm_cache(short_lines)
        benchlib.against_short_lines(f"one {long_mb} MB line, {long_rounds} rounds",
                                     lambda source: [PROGRAM, str(source)], long_line,
                                     short_lines, long_rounds, cwd=workdir, env=env)


if __name__ == "__main__":
    main()
