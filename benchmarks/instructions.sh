#!/usr/bin/env bash
# Instructions executed from process start to the first idle after the first paint, for the
# launcher and for the bare window, counted by valgrind: the start-up figure that a busy machine
# does not blur (it repeats to a fraction of a percent).
#
#   benchmarks/instructions.sh LAUNCHER BAREWINDOW FIRSTIDLE_LIBRARY [RUNS]
#
# FIRSTIDLE_LIBRARY (built from firstidle.cpp) is preloaded into both and ends each when its event
# loop first waits after a paint. Both run on an X server of their own, in a fresh folder (the
# launcher in its first-run state), with the same environment and no session bus. Prints the median
# count of each over RUNS (default 3) and their ratio. Needs valgrind and Xvfb.
set -euo pipefail
launcher=$(realpath "$1")
bare=$(realpath "$2")
firstidle=$(realpath "$3")
runs=${4:-3}

for tool in valgrind Xvfb; do
    command -v "$tool" >/dev/null || { echo "instructions.sh needs $tool" >&2; exit 1; }
done

work=$(mktemp -d)
server=""
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
server=$!
for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
display=":$(cat "$work/display")"

# count <program>: prints the instructions it executed until its first idle after painting.
count() {
    local folder
    folder=$(mktemp -d "$work/run.XXXX")
    # Only what both need; a session bus address that leads nowhere, so that neither starts one.
    (cd "$folder" && env -i PATH=/usr/bin:/bin HOME="$folder" DISPLAY="$display" \
        QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 DBUS_SESSION_BUS_ADDRESS="unix:path=$folder/no-bus" \
        LD_PRELOAD="$firstidle" valgrind --tool=callgrind --callgrind-out-file="$folder/counts" \
        "$1") >"$folder/output" 2>&1 || { cat "$folder/output" >&2; exit 1; }
    awk '/^totals:/ { print $2 }' "$folder/counts"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for _ in $(seq "$runs"); do
    count "$launcher" >>"$work/launcher"
    count "$bare" >>"$work/bare"
done
awk -v runs="$runs" -v l="$(median <"$work/launcher")" -v b="$(median <"$work/bare")" 'BEGIN {
    printf "medians of %d runs       launcher  bare window  ratio  goal\n", runs
    printf "instructions to idle   %8.1f M  %9.1f M  %5.3f  1.40\n", l / 1e6, b / 1e6, l / b
}'
