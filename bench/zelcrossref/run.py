#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""zelcrossref against `wc -w` and against a plain Python script doing the same job.

usage: bench/zelcrossref/run.py [SIZE_MB] [ROUNDS] [PYTHON_ROUNDS]
Goals: at most 2 times the time of `wc -w`, at least 20 times faster than the
Python script, peak memory at most 4 times the file. Peak memory is the
child's maximum resident set size, the figure `/usr/bin/time -f %M` reports.
The runs work on a link to the generated program in a temporary folder, where
each one writes its listing.
"""
import locale
import os
import shutil
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import benchlib  # noqa: E402

SCRIPT = Path(__file__).resolve().parent / "crossref.py"
LISTING = "crossref-result.txt"


def main():
    size_mb = int(sys.argv[1]) if len(sys.argv) > 1 else 100
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    python_rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    with tempfile.TemporaryDirectory() as workdir:
        program = Path(workdir) / "program.zel"
        generated = benchlib.generated_program(size_mb)
        try:
            os.link(generated, program)
        except OSError:
            shutil.copyfile(generated, program)
        benchlib.warm_cache(program)
        measure(program, generated.name, rounds, python_rounds)


def measure(program, name, rounds, python_rounds):
    size = program.stat().st_size
    env = benchlib.quiet_environment()
    ours = [str(benchlib.BIN / "zelcrossref"), program.name]
    runs = benchlib.alternate({"zelcrossref": ours, "wc -w": ["wc", "-w", program.name]},
                              rounds, cwd=program.parent, env=env)
    python_runs = benchlib.alternate(
        {"zelcrossref": ours, "python": [sys.executable, str(SCRIPT), program.name]},
        python_rounds, cwd=program.parent, env=env)
    python_listing = (program.parent / LISTING).read_bytes()
    benchlib.run_measured(ours, cwd=program.parent, env=env)
    same = (program.parent / LISTING).read_bytes() == python_listing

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


if __name__ == "__main__":
    main()
