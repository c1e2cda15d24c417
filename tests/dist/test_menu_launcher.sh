#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# usage: test_menu_launcher.sh BUILD
# The launcher that the installed menu entry names, with a stand-in zelide
# that records the folder it starts in: a per-user folder under XDG_DATA_HOME
# (or ~/.local/share) with the shipped help and fragments linked in, the
# user's files left alone, and nothing written into the home folder itself.
set -euo pipefail
. "$(dirname "$0")/installed.sh"
install_tree "$1"

# What the menu runs: the entry's Exec, quoted for the blank in the prefix.
launcher=$(sed -n 's/^Exec=//p' "$(find "$prefix" -name '*.desktop')")
launcher=${launcher#\"}
launcher=${launcher%\"}
shipped=$(dirname -- "$(find "$prefix" -name zeledhelp.txt)")
record="$scratch/record"
cat >"$prefix/bin/zelide" <<'STANDIN'
#!/bin/sh
{ pwd; echo "$#"; } >"$ZEL_TEST_RECORD"
exit "${ZEL_TEST_STATUS:-0}"
STANDIN

# A fresh home for each case; run_menu [VAR=VALUE...] runs the launcher in it
# as the desktop menu does, in the home folder and with a bare environment.
fresh_home() {
    home="$scratch/home $1"
    rm -rf -- "$home" "$record"
    mkdir -p -- "$home"
}
run_menu() {
    (cd -- "$home" &&
        env -i HOME="$home" PATH=/usr/bin:/bin ZEL_TEST_RECORD="$record" "$@" "$launcher")
}
started_in() {
    [[ -f $record ]] || fail "zelide was not started"
    [[ $(head -n1 "$record") == "$1" ]] || fail "zelide started in $(head -n1 "$record"), not $1"
    [[ $(sed -n 2p "$record") == 0 ]] || fail "zelide was given arguments"
}
links_shipped() {
    local name
    for name in zeledhelp.txt zeledfragments.txt; do
        [[ -L $1/$name && $(readlink -- "$1/$name") == "$shipped/$name" ]] ||
            fail "$1/$name does not link to $shipped/$name"
        cmp -s -- "$1/$name" "$shipped/$name" || fail "$1/$name cannot be read through"
    done
}
home_holds() {
    [[ $(cd -- "$home" && find . -mindepth 1 -maxdepth 1 | sort | tr '\n' ' ') == "$1" ]] ||
        fail "the home folder holds: $(cd -- "$home" && find . -mindepth 1 -maxdepth 1)"
}

echo "without XDG_DATA_HOME: ~/.local/share/zelide, the shipped files linked in"
fresh_home default
run_menu
started_in "$home/.local/share/zelide"
links_shipped "$home/.local/share/zelide"
home_holds "./.local "

echo "XDG_DATA_HOME, with a blank in it: the folder under it, nothing in the home folder"
fresh_home xdg
data="$scratch/my data"
rm -rf -- "$data"
run_menu XDG_DATA_HOME="$data"
started_in "$data/zelide"
links_shipped "$data/zelide"
home_holds ""

echo "a relative XDG_DATA_HOME is ignored"
fresh_home relative
run_menu XDG_DATA_HOME=relative/data
started_in "$home/.local/share/zelide"
[[ ! -e $home/relative ]] || fail "a relative XDG_DATA_HOME was used"

echo "the user's own files stay as they are; a link leading nowhere is renewed"
fresh_home own
folder="$home/.local/share/zelide"
mkdir -p -- "$folder"
printf 'my notes\r\n' >"$folder/zeledhelp.txt"
printf 'C:\\zelmar\\zelmar.exe\r\n' >"$folder/zel.ini"
printf '; my pretty-printer\r\n' >"$folder/zelpp.zel"
ln -s -- "$scratch/gone/zeledfragments.txt" "$folder/zeledfragments.txt"
run_menu
started_in "$folder"
[[ ! -L $folder/zeledhelp.txt && $(cat "$folder/zeledhelp.txt") == $'my notes\r' ]] ||
    fail "the user's zeledhelp.txt was changed"
[[ $(cat "$folder/zel.ini") == $'C:\\zelmar\\zelmar.exe\r' ]] || fail "zel.ini was changed"
[[ $(cat "$folder/zelpp.zel") == $'; my pretty-printer\r' ]] || fail "zelpp.zel was changed"
[[ $(readlink -- "$folder/zeledfragments.txt") == "$shipped/zeledfragments.txt" ]] ||
    fail "the link leading nowhere was not renewed"

echo "a link of the user's to a file of their own is kept"
fresh_home ownlink
folder="$home/.local/share/zelide"
mkdir -p -- "$folder"
printf 'fragments of mine\n' >"$home/fragments.txt"
ln -s -- "$home/fragments.txt" "$folder/zeledfragments.txt"
run_menu
[[ $(readlink -- "$folder/zeledfragments.txt") == "$home/fragments.txt" ]] ||
    fail "the user's link was replaced"

echo "zelide's exit status is the launcher's"
fresh_home status
status=0
run_menu ZEL_TEST_STATUS=3 || status=$?
[[ $status == 3 ]] || fail "exit status $status, not 3"

echo "without HOME or XDG_DATA_HOME: an error, and zelide is not started"
fresh_home nohome
status=0
(cd -- "$home" && env -i PATH=/usr/bin:/bin ZEL_TEST_RECORD="$record" "$launcher") 2>/dev/null ||
    status=$?
[[ $status != 0 ]] || fail "the launcher succeeded without a home"
[[ ! -e $record ]] || fail "zelide was started without a home"
