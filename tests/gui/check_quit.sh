#!/usr/bin/env bash
# Runs the real launcher under an X server of its own and quits it twice, once with Ctrl+Q and once
# through "Launcher" > "Quit", each time started with arguments it does not know. Each run must end
# with exit code 0; the first must leave a complete "settings.ini" in its working directory.
#
# Usage: check_quit.sh <launcher program>
# Exit code 0 when both runs pass, 1 on a failure, 77 (skipped) without xvfb-run, Xvfb or xdotool.

set -u

for tool in xvfb-run Xvfb xauth xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
launcher=$(readlink -f "${1:?usage: check_quit.sh <launcher program>}")

# Everything below runs under an X server of its own. xvfb-run -a takes the first free display
# from the one given, so a random start keeps checks that start at the same moment apart.
if [ -z "${CHECK_QUIT_UNDER_XVFB:-}" ]; then
    CHECK_QUIT_UNDER_XVFB=1 exec xvfb-run -a -n "$((100 + RANDOM % 800))" \
        -s "-screen 0 1280x800x24 -nolisten tcp" "$0" "$launcher"
fi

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
    (cd "$folder" && exec env QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 "$launcher" \
        --no-such-option -x 42 "two words" ./nothing.txt) >"$folder/launcher.log" 2>&1 &
    launcher_pid=$!
    window=
    for ((i = 0; i < 1000; ++i)); do
        window=$(xdotool search --onlyvisible --pid "$launcher_pid" 2>/dev/null | head -n1)
        [ -n "$window" ] && return
        kill -0 "$launcher_pid" 2>/dev/null || fail "$1: the launcher ended before showing a window"
        sleep 0.01
    done
    fail "$1: no window within 10 s"
}

# expect_exit_zero <name>: waits (10 s at most) for the launcher to end and checks its exit code.
# An ended child stays a zombie until it is waited for, so the state tells when it has ended.
expect_exit_zero() {
    for ((i = 0; i < 1000; ++i)); do
        case $(ps -o stat= -p "$launcher_pid") in
        Z* | "") break ;;
        esac
        sleep 0.01
    done
    case $(ps -o stat= -p "$launcher_pid") in
    Z* | "") ;;
    *) fail "$1: still running 10 s after quitting" ;;
    esac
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
timeout 10 xdotool search --sync --onlyvisible --name "Tallowick - Official Launcher" \
    windowfocus --sync || fail "ctrl-q: could not focus the window"
xdotool key ctrl+q || fail "ctrl-q: xdotool could not send the key"
expect_exit_zero ctrl-q
[ -f "$folder/settings.ini" ] || fail "ctrl-q: no settings.ini after quitting"
keys=$(awk '/^\[/ { inside = ($0 == "[Settings]") } inside && /^[^[;#][^=]*=/ { n++ }
            END { print n + 0 }' "$folder/settings.ini")
[ "$keys" -eq 21 ] || fail "ctrl-q: settings.ini holds $keys keys in [Settings], not 21"
echo "PASS: ctrl-q leaves settings.ini with 21 keys"

# Second run: "Launcher" in the menu bar at the window's top left, then "Quit", the last entry
# of the menu that opens.
start_launcher menu
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 20)) $((Y + 10)) click 1
popup=
for ((i = 0; i < 300; ++i)); do
    popup=$(xdotool search --onlyvisible --pid "$launcher_pid" 2>/dev/null | grep -vx "$window" |
        head -n1)
    [ -n "$popup" ] && break
    sleep 0.01
done
[ -n "$popup" ] || fail "menu: the Launcher menu did not open"
eval "$(xdotool getwindowgeometry --shell "$popup")"
xdotool mousemove $((X + 20)) $((Y + HEIGHT - 10)) click 1
expect_exit_zero menu
[ -f "$folder/settings.ini" ] || fail "menu: no settings.ini after quitting"
