#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The whole editor and SciTE side by side on a large program, as a person uses them.

usage: python3 bench/zelide/beside_scite.py [--rounds N] [--keys N] [SIZE_MB]
       (default: 5 rounds, 1000 keys, a 50 MB program from bench/generate_zelmar.py)

Each round starts zelide (build/bin/zelide, in a folder of its own) and then
SciTE, under Xvfb with openbox (started here when there is no display), and
gives each the same steps through xdotool: its start, up to its window at
rest; Ctrl+O, the file's path typed into the Open dialog and Enter, up to the
last work the load does; then N letters typed at the start of the text, on
one line that grows past the window's edge, so the view scrolls sideways; then
about N keys typed at the end as a person writes a program there, lines of an
assignment, each ended with Enter. A step
ends when the program has used no processor time for half a second; its time
runs to the last moment it did. Memory is read from /proc/PID/status: the
peak is VmHWM over the load alone (reset just before Enter), the memory after
the load VmRSS once it is at rest; typing is the processor time it took,
divided by the keys; then the text is saved, and it must begin with the
letters and end with the lines.
Medians over the rounds; the ratios are zelide's figure
over SciTE's.
Needs: scite, xvfb, xdotool, openbox (Debian packages of those names).
"""
import argparse
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
import benchlib  # noqa: E402
import desktop  # noqa: E402  (beside this script)

MIB = 1024 * 1024
FIGURES = (("start", "start", "s", "{:.2f}"),
           ("load", "load through the Open dialog", "s", "{:.2f}"),
           ("peak", "peak memory during the load", "MiB", "{:.0f}"),
           ("after", "memory after the load", "MiB", "{:.0f}"),
           ("key", "per key, letters on one line", "ms", "{:.2f}"),
           ("line key", "per key, lines at the end", "ms", "{:.2f}"))
# A line of a program, typed again and again at the end.
PROGRAM_LINE = "count: 12"


class Zelide(desktop.Window):
    def __init__(self, folder):
        super().__init__([str(benchlib.BIN / "zelide")], cwd=folder)

    def type_path(self, program):
        desktop.xdotool("type", "--delay", "1", str(program))

    def loaded(self, program):
        return f"[{program.name}]" in self.title()


class Scite(desktop.Window):
    def __init__(self, home):
        super().__init__(["scite"], env=desktop.scite_environment(home))

    def type_path(self, program):
        desktop.xdotool("key", "ctrl+l")  # the dialog's line for a path
        time.sleep(0.3)
        desktop.xdotool("type", "--delay", "1", str(program))

    def loaded(self, program):
        return self.title().startswith(program.name)


def open_through_dialog(editor, program):
    """Seconds from Enter in the Open dialog to the last work of the load."""
    dialogs_before = editor.visible_windows()
    desktop.xdotool("key", "ctrl+o")
    editor.wait_for_another_window(dialogs_before)
    editor.wait_until_quiet()
    editor.type_path(program)
    editor.wait_until_quiet()
    desktop.reset_peak_memory(editor.pid)
    start = time.perf_counter()
    desktop.xdotool("key", "Return")
    seconds = editor.wait_until_quiet() - start
    if not editor.loaded(program):
        raise SystemExit(f"{editor.title()!r} does not show {program.name}: not loaded")
    return seconds


def processor_seconds_per_key(editor, keys):
    before = editor.processor_seconds()
    desktop.type_letters(keys)
    editor.wait_until_quiet()
    return (editor.processor_seconds() - before) / keys


def check_typed(editor, program, keys):
    """Saves the text (not timed): it must begin with the letters typed."""
    desktop.xdotool("key", "ctrl+s")
    editor.wait_until_quiet()
    with open(program, "rb") as saved:
        start = saved.read(keys)
    if start != desktop.letters(keys).encode():
        raise SystemExit(f"the keys did not reach the text: it begins with {start[:40]!r}")


def processor_seconds_per_key_in_lines(editor, keys):
    desktop.xdotool("key", "ctrl+End")
    editor.wait_until_quiet()
    lines = max(1, keys // (len(PROGRAM_LINE) + 1))
    before = editor.processor_seconds()
    for _ in range(lines):
        desktop.xdotool("type", "--delay", "1", PROGRAM_LINE)
        desktop.xdotool("key", "Return")
    editor.wait_until_quiet()
    return (editor.processor_seconds() - before) / (lines * (len(PROGRAM_LINE) + 1)), lines


def check_typed_lines(editor, program, lines):
    """Saves the text (not timed): it must end with the lines typed, whatever
    line end each editor puts at Enter."""
    desktop.xdotool("key", "ctrl+s")
    editor.wait_until_quiet()
    with open(program, "rb") as saved:
        saved.seek(-4 * lines * len(PROGRAM_LINE), 2)
        end = saved.read().replace(b"\r", b"").split(b"\n")
    if end[-lines - 1:-1] != [PROGRAM_LINE.encode()] * lines:
        raise SystemExit(f"the lines did not reach the text: it ends with {end[-3:]!r}")


def one_round(editor, program, keys):
    try:
        figures = {"start": editor.opened, "load": open_through_dialog(editor, program)}
        figures["peak"] = desktop.memory_bytes(editor.pid, "VmHWM") / MIB
        figures["after"] = desktop.memory_bytes(editor.pid, "VmRSS") / MIB
        figures["key"] = processor_seconds_per_key(editor, keys) * 1000
        check_typed(editor, program, keys)
        per_key, lines = processor_seconds_per_key_in_lines(editor, keys)
        figures["line key"] = per_key * 1000
        check_typed_lines(editor, program, lines)
        return figures
    finally:
        editor.close()


def print_table(rounds, size_mb, keys):
    def median(name, key):
        return statistics.median(figures[key] for figures in rounds[name])

    print(f"{size_mb} MB program, {len(rounds['zelide'])} rounds (medians), {keys} keys")
    print(f"{'':34} {'zelide':>10} {'SciTE':>10} {'ratio':>7}")
    for key, label, unit, form in FIGURES:
        ours, theirs = median("zelide", key), median("SciTE", key)
        print(f"{label:<34} {form.format(ours) + ' ' + unit:>10} "
              f"{form.format(theirs) + ' ' + unit:>10} {ours / theirs:>6.2f}x")


def build_the_editor():
    for step in (["cmake", "--preset", "default"],
                 ["cmake", "--build", "--preset", "default", "--target", "zelide"]):
        subprocess.run(step, cwd=benchlib.REPO, check=True, stdout=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--keys", type=int, default=1000)
    parser.add_argument("size_mb", type=int, nargs="?", default=50)
    args = parser.parse_args()
    if not desktop.on_a_display("scite"):
        raise SystemExit("needs scite, xdotool, openbox and a display (or xvfb-run)")
    build_the_editor()
    generated = benchlib.generated_program(args.size_mb)
    rounds = {"zelide": [], "SciTE": []}
    with desktop.scite_home() as home, tempfile.TemporaryDirectory() as folder, \
            desktop.window_manager():
        # A copy for each round, which the check saves over.
        program = Path(folder) / generated.name
        for _ in range(args.rounds):
            for name, editor in (("zelide", lambda: Zelide(folder)), ("SciTE", lambda: Scite(home))):
                shutil.copyfile(generated, program)
                benchlib.warm_cache(program)
                rounds[name].append(one_round(editor(), program, args.keys))
    print_table(rounds, args.size_mb, args.keys)


if __name__ == "__main__":
    main()
