#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The source editor on a large generated program, offscreen: open, Replace All
# of a word through the replace command (with case and ignoring it) and its
# one-step undo, a find press that finds a line near the end (with case and
# ignoring it), save and type, each against reading and decoding the same file
# in the same run, and peak memory.
#
# usage: bench/zelide/run.sh [--latin1] [FILE [WORD REPLACEMENT]]
# Without FILE: a 50 MB, 1,000,000-line program from bench/generate_zelmar.py
# in which "value" stands on every other line (kept in bench/out).
# --latin1: the same program made a Latin-1 file (every "count" spelt with an
# o-umlaut byte), which the editor reads as Latin-1 and holds as UTF-8.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$repo"

latin1=0
if [[ "${1:-}" == "--latin1" ]]; then
    latin1=1
    shift
fi

program="${1:-}"
if [[ -z "$program" ]]; then
    # Named after the generator's text too, so a changed generator makes a new program.
    version="$(sha256sum bench/generate_zelmar.py | cut -c1-8)"
    program="bench/out/program-50mb-1000000lines-$version.zel"
    if [[ ! -f "$program" ]]; then
        mkdir -p bench/out
        echo "generating $program ..." >&2
        python3 bench/generate_zelmar.py "$program" 50 --lines 1000000 --frequent value
    fi
fi
if [[ "$latin1" == 1 ]]; then
    latin1_program="${program%.zel}-latin1.zel"
    if [[ ! -f "$latin1_program" ]]; then
        echo "making $latin1_program ..." >&2
        python3 -c 'import sys; data = open(sys.argv[1], "rb").read();
open(sys.argv[2], "wb").write(data.replace(b"count", b"c\xf6unt"))' "$program" "$latin1_program"
    fi
    program="$latin1_program"
fi

cmake --preset default >/dev/null
cmake --build --preset default --target zelide_editor_bench >/dev/null
cat "$program" >/dev/null  # read once so every step finds it in the page cache
QT_QPA_PLATFORM=offscreen build/test-bin/zelide_editor_bench "$program" "${@:2}"
