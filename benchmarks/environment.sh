# Sourced by the start-up benchmarks: a work folder of their own, gone at exit, and the environment
# that both programs of a comparison get. The X server is the one that tools/with-display started
# for the calling script.
# shellcheck shell=bash

# make_work_folder SCRIPT_NAME: makes $work, removed at exit; fails without a display.
make_work_folder() {
    [ -n "${DISPLAY:-}" ] || { echo "$1: no DISPLAY; run it under tools/with-display" >&2; exit 1; }
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
}

# fresh_folder LANGUAGE: makes and prints a folder of its own under $work for one run. For "fr" it
# holds the settings file of a player who chose French; otherwise it is empty (the first-run
# state, in English).
fresh_folder() {
    local folder
    folder=$(mktemp -d "$work/run.XXXX")
    if [ "$1" = fr ]; then
        printf '[Settings]\nlanguage=fr\n' >"$folder/settings.ini"
    fi
    echo "$folder"
}

# in_benchmark_environment FOLDER COMMAND...: runs the command in place of the calling (sub)shell,
# so that it keeps its process id, in the environment that both programs of a comparison get:
# only what they need, the fresh FOLDER as home, and a session bus address
# that leads nowhere, so that neither starts a bus at random.
in_benchmark_environment() {
    local folder=$1
    shift
    exec env -i PATH=/usr/bin:/bin HOME="$folder" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$folder/no-bus" "$@"
}
