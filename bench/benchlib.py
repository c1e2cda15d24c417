# SPDX-License-Identifier: GPL-3.0-or-later
"""Shared pieces of the benchmark scripts: input files, timed runs, medians."""
import os
import statistics
import subprocess
import sys
import time
from pathlib import Path

BENCH_DIR = Path(__file__).resolve().parent
REPO = BENCH_DIR.parent
BIN = REPO / "build" / "bin"
OUT = BENCH_DIR / "out"


def generated_program(size_mb, seed=1):
    """A generated Zelmar program of about size_mb MB, made once and kept in bench/out."""
    OUT.mkdir(exist_ok=True)
    path = OUT / f"program-{size_mb}mb-seed{seed}.zel"
    if not path.exists():
        print(f"generating {path.name} ...", file=sys.stderr)
        subprocess.run([sys.executable, str(BENCH_DIR / "generate_zelmar.py"), str(path),
                        str(size_mb), "--seed", str(seed)], check=True)
    return path


def quiet_environment():
    """No desktop: nothing may be opened while timing."""
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def run_measured(argv, cwd=None, env=None):
    """Runs argv to its end; returns (wall seconds, peak resident bytes)."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, cwd=cwd, env=env, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        raise SystemExit(f"{argv[0]} failed with status {child.returncode}")
    return elapsed, usage.ru_maxrss * 1024


def alternate(commands, rounds, cwd=None, env=None):
    """Runs the named commands in turn, `rounds` times; returns name -> [(seconds, bytes)]."""
    results = {name: [] for name in commands}
    for _ in range(rounds):
        for name, argv in commands.items():
            results[name].append(run_measured(argv, cwd=cwd, env=env))
    return results


def median_seconds(runs):
    return statistics.median(seconds for seconds, _ in runs)


def peak_bytes(runs):
    return max(peak for _, peak in runs)


def warm_cache(path):
    with open(path, "rb") as f:
        while f.read(1 << 24):
            pass
