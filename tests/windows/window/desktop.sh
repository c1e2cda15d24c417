# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the window tests under Wine: a desktop of their own (Xvfb and
# openbox) that Wine's windows appear on, driven through xdotool, and
# pictures of it. Needs wine_run (tests/windows/wine-run), prefix (the Wine
# prefix) and shots (the folder for the pictures) set.

fail() {
    echo "FAILED: $*" >&2
    shot failure
    exit 1
}

# The desktop, and Wine in the prefix, end with the script.
start_desktop() {
    export ZELTEST_WINEPREFIX=$prefix
    local number_file
    number_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" \
        </dev/null >/dev/null 2>&1 &
    xvfb_pid=$!
    trap stop_desktop EXIT
    for _ in $(seq 100); do
        [[ -s $number_file ]] && break
        sleep 0.1
    done
    export DISPLAY=:$(cat "$number_file") ZELTEST_DISPLAY=:$(cat "$number_file")
    rm -f "$number_file"
    openbox </dev/null >/dev/null 2>&1 &
    openbox_pid=$!
    mkdir -p "$shots"
}

stop_desktop() {
    "$wine_run" --stop >/dev/null 2>&1 || true
    kill "$openbox_pid" "$xvfb_pid" 2>/dev/null || true
    unset DISPLAY ZELTEST_DISPLAY
}

shot() {
    import -window root "$shots/$1.png" 2>/dev/null || true
}

# The id of a window whose title matches the pattern, once it shows.
window_named() {
    local id
    for _ in $(seq 300); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1) || true
        [[ -n $id ]] && { echo "$id"; return; }
        sleep 0.1
    done
    fail "no window named $1"
}

# Waits until the window with the given id has gone.
window_gone() {
    for _ in $(seq 300); do
        xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "window $1 ($2) stays"
}

# Waits until another window than the given one is active and stays so (a
# menu that was open has closed by then): a dialog came up.
other_window_active() {
    local active
    for _ in $(seq 100); do
        active=$(xdotool getactivewindow 2>/dev/null) || true
        if [[ -n $active && $active != "$1" ]]; then
            # A dialog's controls take keys once it has laid itself out.
            sleep 1
            if [[ $(xdotool getactivewindow 2>/dev/null) == "$active" ]] &&
                xdotool getwindowname "$active" >/dev/null 2>&1; then
                echo "$active"
                return
            fi
        fi
        sleep 0.1
    done
    fail "no dialog came up over window $1"
}

wait_for_file() {
    for _ in $(seq "${2:-300}"); do
        [[ -s $1 ]] && return
        sleep 0.1
    done
    fail "$1 did not appear"
}

keys() {
    xdotool key --delay 80 "$@"
    sleep 0.3
}

type_text() {
    xdotool type --delay 40 "$1"
    sleep 0.3
}

# A click at a point of a window, in pixels from its top left corner.
click_in() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep 0.3
}

# The exact bytes of a file against the text printf makes of the format,
# once the program that writes it has done so.
expect_bytes() {
    local file=$1 format=$2
    for _ in $(seq 50); do
        cmp -s "$file" <(printf "$format") && return
        sleep 0.1
    done
    fail "$file holds $(od -c "$file" | head -n 5) instead of $(printf "$format" | od -c | head -n 5)"
}
