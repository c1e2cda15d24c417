#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# usage: check_installed_tree.sh BUILD SOURCE VERSION FILE_LIST
# Installs BUILD into a temporary prefix and checks the tree: exactly the
# files of FILE_LIST, programs that can run, the shipped files as they are
# in SOURCE, icons of the size their folder says, a menu entry that starts
# the launcher of this prefix, and metainfo and a change log whose newest
# release is VERSION.
set -euo pipefail
build=$1 source=$2 version=$3 file_list=$4
. "$(dirname "$0")/installed.sh"
install_tree "$build"

# in_tree SUFFIX: the one installed file whose path ends in SUFFIX
in_tree() {
    local found
    found=$(grep -- "$1\$" "$file_list") || fail "no installed file ends in $1"
    echo "$prefix/$found"
}

echo "the installed files are exactly the expected ones"
diff <(sort "$file_list") <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) ||
    fail "installed files differ from $file_list (< expected, > installed)"

echo "the programs and the launcher can run"
for program in bin/zelide bin/zelbrackets bin/zelcrossref bin/zelbatch zelide-menu; do
    [[ -x $(in_tree "$program") ]] || fail "$program is not executable"
done

echo "the shipped files are the source's"
while read -r installed original; do
    cmp -- "$(in_tree "$installed")" "$source/$original" || fail "$installed differs from $original"
done <<'LIST'
/README.md README.md
/LICENSE LICENSE
/copyright dist/copyright
/zeledhelp.txt dist/zeledhelp.txt
/zeledfragments.txt dist/zeledfragments.txt
/scalable/apps/zelide.svg dist/zelide.svg
/io.github.zelmar.zelide.metainfo.xml dist/io.github.zelmar.zelide.metainfo.xml
/128x128/apps/zelide.png dist/zelide.png
LIST
for size in 16 22 24 32 48 64 256; do
    cmp -- "$(in_tree "/${size}x${size}/apps/zelide.png")" "$source/dist/icons/zelide-$size.png" ||
        fail "the ${size}x${size} icon differs from its source"
done

for compressed in man1/zelide.1 man1/zelbrackets.1 man1/zelcrossref.1 man1/zelbatch.1 changelog; do
    cmp <(gzip -dc -- "$(in_tree "/$compressed.gz")") "$source/dist/${compressed/man1/man}" ||
        fail "$compressed.gz does not hold its source"
done

echo "each icon has the size its folder names"
for size in 16 22 24 32 48 64 128 256; do
    picture=$(in_tree "/${size}x${size}/apps/zelide.png")
    # PNG: 8-byte signature, then the IHDR chunk with width and height.
    signature=$(od -An -tx1 -N8 -- "$picture" | tr -d ' \n')
    [[ $signature == 89504e470d0a1a0a ]] || fail "$picture is no PNG"
    read -r width height < <(od -An -tu4 --endian=big -j16 -N8 -- "$picture")
    [[ $width == "$size" && $height == "$size" ]] ||
        fail "$picture is ${width}x$height, not ${size}x$size"
done

echo "the menu entry starts this prefix's launcher"
entry=$(in_tree /io.github.zelmar.zelide.desktop)
launcher=$(in_tree /zelide-menu)
diff <(grep -v '^Exec=' "$source/dist/zelide.desktop") <(grep -v '^Exec=' "$entry") ||
    fail "the menu entry differs from dist/zelide.desktop beyond its Exec line"
exec_line=$(grep '^Exec=' "$entry")
[[ $exec_line == "Exec=\"$launcher\"" ]] || fail "$exec_line does not name \"$launcher\""

echo "the metainfo's newest release and the change log's newest entry are $version"
newest=$(grep -o -m1 '<release version="[^"]*"' "$(in_tree .metainfo.xml)")
[[ $newest == "<release version=\"$version\"" ]] || fail "newest release: $newest"
[[ $(gzip -dc -- "$(in_tree /changelog.gz)" | head -n1) == "zelide ($version) "* ]] ||
    fail "the change log's newest entry is not $version"
