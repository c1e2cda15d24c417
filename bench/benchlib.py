# SPDX-License-Identifier: GPL-3.0-or-later
"""Shared pieces of the benchmark scripts: input files, timed runs, medians."""
import hashlib
import os
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

BENCH_DIR = Path(__file__).resolve().parent
REPO = BENCH_DIR.parent
BIN = REPO / "build" / "bin"
OUT = BENCH_DIR / "out"


def generated_program(size_mb, seed=1, shape=None):
    """A generated Zelmar program of about size_mb MB, made once and kept in bench/out;
    with `shape`, one of the generator's extreme inputs."""
    OUT.mkdir(exist_ok=True)
    # Named after the generator's own text too, so a changed generator makes new inputs.
    generator = BENCH_DIR / "generate_zelmar.py"
    version = hashlib.sha256(generator.read_bytes()).hexdigest()[:8]
    kind = shape or "program"
    name = f"{kind}-{size_mb}mb-seed{seed}-{version}.zel"
    path = OUT / name
    if not path.exists():
        print(f"generating {path.name} ...", file=sys.stderr)
        options = ["--shape", shape] if shape else []
        subprocess.run([sys.executable, str(generator), str(path),
                        str(size_mb), "--seed", str(seed)] + options, check=True)
    return path


def linked_into(folder, path, name=None):
    """A link to `path` in `folder` (a copy where links cannot be made), in the page cache."""
    target = Path(folder) / (name or path.name)
    try:
        os.link(path, target)
    except OSError:
        shutil.copyfile(path, target)
    warm_cache(target)
    return target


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


def digest(path):
    """A hash of the file's bytes, read in pieces: a benchmark that held a large file
    would pass its own peak memory on to every program it starts, which reports it
    as its own."""
    hashed = hashlib.sha256()
    with open(path, "rb") as f:
        while piece := f.read(1 << 24):
            hashed.update(piece)
    return hashed.hexdigest()


def warm_cache(path):
    with open(path, "rb") as f:
        while f.read(1 << 24):
            pass


def against_short_lines(name, ours, extreme, short, rounds, cwd=None, env=None):
    """Runs ours(file) on an extreme input and on its twin in short lines, in turn;
    prints the time ratio and peak memory of each as a multiple of its size."""
    runs = alternate({"extreme": ours(extreme), "short": ours(short)}, rounds, cwd=cwd, env=env)
    extreme_s, short_s = median_seconds(runs["extreme"]), median_seconds(runs["short"])
    print(f"{name}: {extreme_s:.3f} s against {short_s:.3f} s for the same bytes in short "
          f"lines: time ratio {extreme_s / short_s:.2f} (goal <= 1); peak memory "
          f"{peak_bytes(runs['extreme']) / extreme.stat().st_size:.2f} x file size "
          f"(short lines {peak_bytes(runs['short']) / short.stat().st_size:.2f})")
