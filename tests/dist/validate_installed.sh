#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# usage: validate_installed.sh BUILD
# The installed menu entry and metainfo pass the freedesktop validators.
# Exits 77 (skipped) when a validator is missing: scripts/setup installs them.
set -euo pipefail
. "$(dirname "$0")/installed.sh"

missing=()
for validator in desktop-file-validate appstreamcli; do
    command -v "$validator" >/dev/null || missing+=("$validator")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "SKIPPED: ${missing[*]} not found (Debian: desktop-file-utils, appstream)"
    exit 77
fi

install_tree "$1"
entry=$(find "$prefix" -name '*.desktop')
metainfo=$(find "$prefix" -name '*.metainfo.xml')
echo "desktop-file-validate $entry"
desktop-file-validate "$entry" || fail "desktop-file-validate"
echo "appstreamcli validate $metainfo"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate"
