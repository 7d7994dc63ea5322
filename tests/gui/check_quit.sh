#!/usr/bin/env bash
# Runs the real launcher under an X server of its own and quits it twice, once with Ctrl+Q and once
# through "Launcher" > "Quit", each time started with arguments it does not know. Each run must end
# with exit code 0; the first must leave a complete "settings.ini" in its working directory.
#
# Usage: tools/with-display tests/gui/check_quit.sh [RUNNER...] <launcher program>
# (on an X server of its own: there is no window manager, and the keys go to the focused window).
# RUNNER, when given, starts the program (a Windows build's under wine); the platform plugin is
# xcb unless CHECK_QUIT_PLATFORM names another.
# Exit code 0 when both runs pass, 1 on a failure, 77 (skipped) without xdotool.
# Every wait is for something to happen; the caller's time limit ends a run that hangs.

set -u

if ! command -v xdotool >/dev/null 2>&1; then
    echo "SKIP: xdotool is not installed"
    exit 77
fi
[ $# -gt 0 ] || { echo "usage: tools/with-display check_quit.sh [RUNNER...] <launcher program>"; exit 1; }
launcher=$(readlink -f "${*: -1}")
runner=("${@:1:$#-1}")
platform=${CHECK_QUIT_PLATFORM:-xcb}
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no DISPLAY; run this under tools/with-display"; exit 1; }

work=$(mktemp -d)
launcher_pid=
cleanup() {
    if [ -n "$launcher_pid" ]; then
        kill "$launcher_pid" 2>/dev/null
        wait "$launcher_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    for log in "$work"/*/launcher.log; do
        [ -s "$log" ] && sed 's/^/  launcher: /' "$log"
    done
    exit 1
}

# start_launcher <name>: starts the launcher in the fresh folder $work/<name> and waits for its
# window; sets launcher_pid, window and folder.
start_launcher() {
    folder="$work/$1"
    mkdir "$folder"
    (cd "$folder" && exec env QT_QPA_PLATFORM="$platform" LC_ALL=C.UTF-8 "${runner[@]}" "$launcher" \
        --no-such-option -x 42 "two words" ./nothing.txt) >"$folder/launcher.log" 2>&1 &
    launcher_pid=$!
    window=
    until [ -n "$window" ]; do
        kill -0 "$launcher_pid" 2>/dev/null || fail "$1: the launcher ended before showing a window"
        sleep 0.01
        window=$(xdotool search --onlyvisible --pid "$launcher_pid" 2>/dev/null | head -n1)
    done
}

# expect_exit_zero <name>: waits for the launcher to end and checks its exit code.
expect_exit_zero() {
    echo "waiting for the launcher to end after $1"
    wait "$launcher_pid"
    local status=$?
    launcher_pid=
    [ "$status" -eq 0 ] || fail "$1: exit code $status"
    echo "PASS: $1 ends with exit code 0"
}

# First run: Ctrl+Q, which needs the keyboard focus on the window (there is no window manager).
# The key goes to the focused window in a command of its own: chained to the search, xdotool
# would address the window itself, which is gone before the key is released, and report an error.
start_launcher ctrl-q
[ -e "$folder/settings.ini" ] && fail "ctrl-q: settings.ini exists before the first close"
xdotool windowfocus --sync "$window" || fail "ctrl-q: could not focus the window"
xdotool key ctrl+q || fail "ctrl-q: xdotool could not send the key"
expect_exit_zero ctrl-q
[ -f "$folder/settings.ini" ] || fail "ctrl-q: no settings.ini after quitting"
keys=$(awk '{ sub(/\r$/, "") } /^\[/ { inside = ($0 == "[Settings]") } inside && /^[^[;#][^=]*=/ { n++ }
            END { print n + 0 }' "$folder/settings.ini")
[ "$keys" -eq 21 ] || fail "ctrl-q: settings.ini holds $keys keys in [Settings], not 21"
echo "PASS: ctrl-q leaves settings.ini with 21 keys"

# Second run: "Launcher" in the menu bar at the window's top left, then "Quit", the last entry
# of the menu that opens.
start_launcher menu
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 20)) $((Y + 10)) click 1
popup=
until [ -n "$popup" ]; do
    kill -0 "$launcher_pid" 2>/dev/null || fail "menu: the launcher ended before its menu opened"
    sleep 0.01
    popup=$(xdotool search --onlyvisible --pid "$launcher_pid" 2>/dev/null | grep -vx "$window" |
        head -n1)
done
eval "$(xdotool getwindowgeometry --shell "$popup")"
xdotool mousemove $((X + 20)) $((Y + HEIGHT - 10)) click 1
expect_exit_zero menu
[ -f "$folder/settings.ini" ] || fail "menu: no settings.ini after quitting"
