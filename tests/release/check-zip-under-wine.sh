#!/usr/bin/env bash
# Unpacks the Windows zip and starts its program under wine, in a wine prefix made for it alone,
# in the folder the zip gives, as a double-click does; then quits it with Ctrl+Q. It must show its
# window, exit with 0 and write its settings.ini in that folder. Wants an X server (DISPLAY), such
# as tools/with-display gives.
#
# Usage: tests/release/check-zip-under-wine.sh ZIP WORK_FOLDER    (emptied first)
# Exit code 0 when the program ran as it should, 1 otherwise.
set -euo pipefail
zip=${1:?usage: check-zip-under-wine.sh ZIP WORK_FOLDER}
work=${2:?usage: check-zip-under-wine.sh ZIP WORK_FOLDER}
[ -n "${DISPLAY:-}" ] || { echo "No DISPLAY: run it under tools/with-display." >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work/unpacked"
work=$(cd "$work" && pwd)
unzip -q "$zip" -d "$work/unpacked"
folder="$work/unpacked/$(basename "$zip" .zip)"
[ -f "$folder/tallowick-launcher.exe" ] || { echo "No tallowick-launcher.exe in $zip" >&2; exit 1; }

export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
program=
finish() {
    [ -z "$program" ] || kill "$program" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
}
trap finish EXIT
# Made while DISPLAY is set: wine's desktop process starts then and serves every later window.
wineboot -i >/dev/null 2>&1

# The main window, in either language.
title="^Tallowick - (Official Launcher|Lanceur Officiel)$"
cd "$folder"
wine ./tallowick-launcher.exe >"$work/program.log" 2>&1 &
program=$!
# A start under wine on a loaded machine can take a minute or more; five minutes means a hang.
window=
for _ in $(seq 1500); do
    window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$program" 2>/dev/null || break
    sleep 0.2
done
if [ -z "$window" ]; then
    cat "$work/program.log"
    echo "The program of $zip showed no main window under wine." >&2
    exit 1
fi
# Ctrl+Q, again every few seconds should a key press arrive before the window takes the focus.
for i in $(seq 1500); do
    kill -0 "$program" 2>/dev/null || break
    if [ $((i % 25)) -eq 1 ]; then
        xdotool windowfocus --sync "$window" key ctrl+q 2>/dev/null || true
    fi
    sleep 0.2
done
if kill -0 "$program" 2>/dev/null; then
    echo "The program of $zip under wine did not quit on Ctrl+Q." >&2
    exit 1
fi
status=0
wait "$program" || status=$?
program=
if [ "$status" -ne 0 ] || [ ! -f settings.ini ]; then
    cat "$work/program.log"
    echo "The program of $zip under wine exited with $status$([ -f settings.ini ] ||
        echo ' and wrote no settings.ini')." >&2
    exit 1
fi
echo "The program of $(basename "$zip") ran under wine: window shown, quit with Ctrl+Q, settings saved."
