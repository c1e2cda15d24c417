# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests of the installed tree: installs the build folder $1
# into a fresh temporary prefix whose name holds a blank, "$prefix", removed
# again at exit, with the cmake in ZEL_CMAKE; "$scratch" is a folder for
# the test's own files.

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

install_tree() {
    local build=$1
    work=$(mktemp -d)
    trap 'rm -rf -- "$work"' EXIT
    prefix="$work/installed tree"
    scratch="$work/scratch"
    mkdir -p -- "$scratch"
    "${ZEL_CMAKE:-cmake}" --install "$build" --prefix "$prefix" >"$work/install.log" ||
        { cat "$work/install.log" >&2; fail "cmake --install into $prefix"; }
}
