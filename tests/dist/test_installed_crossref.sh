#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# usage: test_installed_crossref.sh BUILD
# Cross Ref as installed: the batch file the editor writes into its per-user
# folder names "zelcrossref.exe", which is neither there nor on PATH;
# the installed zelbatch finds zelcrossref beside itself.
set -euo pipefail
. "$(dirname "$0")/installed.sh"
install_tree "$1"

zelbatch=$(find "$prefix" -name zelbatch -type f)
ide_folder="$scratch/data/zelide"
programs="$scratch/my programs"
mkdir -p -- "$ide_folder" "$programs"
printf 'print "hello"\r\n' >"$programs/demo.zel"
printf 'zelcrossref.exe "%s"\r\n' "$programs/demo.zel" >"$ide_folder/dorun-cross.bat"

echo "zelbatch runs dorun-cross.bat in the IDE's folder, without a display"
(cd -- "$ide_folder" && env -i HOME="$scratch" PATH=/usr/bin:/bin "$zelbatch" dorun-cross.bat) \
    >"$scratch/output" 2>&1 || { cat "$scratch/output"; fail "zelbatch dorun-cross.bat"; }

echo "the listing is beside the program, and nothing else was written"
grep -q '^print' "$programs/crossref-result.txt" || fail "the listing does not list print"
[[ $(ls -A -- "$ide_folder") == dorun-cross.bat ]] || fail "the IDE's folder holds: $(ls -A -- "$ide_folder")"
