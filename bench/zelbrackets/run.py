#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""zelbrackets against `wc -w` on the same generated program.

usage: bench/zelbrackets/run.py [SIZE_MB] [ROUNDS]
Goal: at most half the time of `wc -w`, peak memory at most 3 times the file.
"""
import locale
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import benchlib  # noqa: E402


def main():
    size_mb = int(sys.argv[1]) if len(sys.argv) > 1 else 100
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    program = benchlib.generated_program(size_mb)
    benchlib.warm_cache(program)
    size = program.stat().st_size
    with tempfile.TemporaryDirectory() as workdir:
        runs = benchlib.alternate({
            "zelbrackets": [str(benchlib.BIN / "zelbrackets"), str(program)],
            "wc -w": ["wc", "-w", str(program)],
        }, rounds, cwd=workdir, env=benchlib.quiet_environment())
    ours, baseline = benchlib.median_seconds(runs["zelbrackets"]), benchlib.median_seconds(runs["wc -w"])
    print(f"input: {program.name}, {size / 1e6:.1f} MB; {rounds} alternating rounds; "
          f"locale {locale.setlocale(locale.LC_CTYPE)}")
    print(f"zelbrackets median {ours:.3f} s, wc -w median {baseline:.3f} s, "
          f"time ratio {ours / baseline:.2f} (goal <= 0.50)")
    print(f"zelbrackets peak memory {benchlib.peak_bytes(runs['zelbrackets']) / size:.3f} x file size "
          f"(goal <= 3)")


if __name__ == "__main__":
    main()
