#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The source editor and SciTE on programs that are one long line, side by side.

usage: python3 bench/zelide/long_lines.py [--keys N] [SIZE_MB ...]   (default: 1 10)

For each size a program of one line is generated into bench/out. The editor
is timed offscreen by zelide_editor_bench --long-line: open (load and first
paint), N letters typed at the line's end and N in its middle (ms per key, a
paint after each), then the processor time over 5 s with nothing to do. SciTE
gets the same steps as a person would give them, under Xvfb with openbox
(started here when there is no display): it opens the file at the line's end
or middle (-goto), xdotool types the letters, and its processor time is read
from /proc/PID/stat. A step ends when SciTE has used no processor time for
half a second; its time runs to the last moment it did. SciTE's open includes
its own start (shown alone on an empty file); the editor's does not.
Needs: scite, xvfb, xdotool, openbox (Debian packages of those names).
"""
import argparse
import contextlib
import os
import re
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import benchlib  # noqa: E402
import desktop  # noqa: E402  (beside this script)

IDLE_SECONDS = 5


def one_line_program(size_mb):
    path = benchlib.OUT / f"program-{size_mb}mb-one-line.zel"
    if not path.exists():
        benchlib.OUT.mkdir(exist_ok=True)
        print(f"generating {path.name} ...", file=sys.stderr)
        subprocess.run([sys.executable, str(benchlib.BENCH_DIR / "generate_zelmar.py"), str(path),
                        str(size_mb), "--one-line"], check=True)
    return path


def editor_figures(program, keys):
    bench = benchlib.REPO / "build" / "test-bin" / "zelide_editor_bench"
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    output = subprocess.run([str(bench), "--long-line", str(program), str(keys)], env=env,
                            check=True, capture_output=True, text=True).stdout
    sys.stderr.write(output)

    def number(label):
        return float(re.search(re.escape(label) + r"\s+([0-9.]+)", output).group(1))
    return {"open": number("open (load, first paint)"),
            "end": number("typing at the line's end"),
            "middle": number("typing in its middle"),
            "idle": number("idle after typing")}


class Scite(desktop.Window):
    """One SciTE window on a file, the caret at a column of its first line."""

    def __init__(self, home, program, column):
        super().__init__(["scite", f"-goto:1,{column}", str(program)],
                         env=desktop.scite_environment(home))

    def type_letters(self, keys):
        """Seconds per key, from the first key sent to the last work done."""
        start = time.perf_counter()
        desktop.type_letters(keys)
        seconds = (self.wait_until_quiet() - start) / keys
        title = self.title()
        if "*" not in title:  # SciTE marks a changed file so
            raise SystemExit(f"the keys did not reach SciTE (title {title!r})")
        return seconds

    def idle_processor_seconds(self):
        before = self.processor_seconds()
        time.sleep(IDLE_SECONDS)
        return self.processor_seconds() - before


def scite_figures(program, keys, home):
    length = program.stat().st_size - 1  # the line without its line end
    at_end = Scite(home, program, length + 1)
    figures = {"open": at_end.opened, "end": at_end.type_letters(keys) * 1000}
    at_end.close()
    in_middle = Scite(home, program, length // 2)
    figures["middle"] = in_middle.type_letters(keys) * 1000
    figures["idle"] = in_middle.idle_processor_seconds()
    in_middle.close()
    return figures


def scite_start_seconds(home):
    empty = home / "empty.zel"
    empty.write_bytes(b"")
    scite = Scite(home, empty, 1)
    scite.close()
    return scite.opened


def print_table(rows, start):
    print(f"{'':45} {'zelide':>12} {'SciTE':>12}")
    for size_mb, ours, theirs in rows:
        for key, label, unit, form in (("open", "open", "s", "{:.2f}"),
                                       ("end", "typing at the end, per key", "ms", "{:.1f}"),
                                       ("middle", "typing in the middle, per key", "ms", "{:.1f}"),
                                       ("idle", f"idle processor, over {IDLE_SECONDS} s", "s",
                                        "{:.3f}")):
            mine = form.format(ours[key]) + " " + unit
            other = form.format(theirs[key]) + " " + unit if theirs else "-"
            print(f"{size_mb:>4} MB line: {label:<32} {mine:>12} {other:>12}")
    if start is not None:
        print(f"SciTE's own start (empty file): {start:.2f} s, part of its open times")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--keys", type=int, default=100)
    parser.add_argument("sizes", type=int, nargs="*", default=[1, 10])
    args = parser.parse_args()
    with_scite = desktop.on_a_display("scite")
    subprocess.run(["cmake", "--preset", "default"], cwd=benchlib.REPO, check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "default", "--target",
                    "zelide_editor_bench"], cwd=benchlib.REPO, check=True,
                   stdout=subprocess.DEVNULL)
    if not with_scite:
        print("SciTE, xdotool, openbox or a display is missing: the editor alone",
              file=sys.stderr)
    with contextlib.ExitStack() as stack:
        home = stack.enter_context(desktop.scite_home())
        start = None
        if with_scite:
            stack.enter_context(desktop.window_manager())
            start = scite_start_seconds(home)
        rows = []
        for size_mb in args.sizes:
            program = one_line_program(size_mb)
            benchlib.warm_cache(program)
            ours = editor_figures(program, args.keys)
            theirs = scite_figures(program, args.keys, home) if with_scite else None
            rows.append((size_mb, ours, theirs))
    print_table(rows, start)


if __name__ == "__main__":
    main()
