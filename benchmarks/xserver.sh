# Sourced by the start-up benchmarks: a work folder and an X server of their own, both gone at exit.
#
#   start_x_server SCRIPT_NAME [COMMAND PREFIX...]
#
# Checks for Xvfb, makes $work, starts Xvfb (through the prefix, such as "taskset -c 3") and sets
# $display to its display once it listens.
# shellcheck shell=bash

start_x_server() {
    local name=$1
    shift
    command -v Xvfb >/dev/null || { echo "$name needs Xvfb" >&2; exit 1; }
    work=$(mktemp -d)
    server=""
    trap 'stop_x_server' EXIT
    # A display number of its own, well above the low ones that servers started with -displayfd
    # take on a shared machine.
    local number tries
    for ((tries = 0; tries < 20; ++tries)); do
        number=$((100 + RANDOM % 800))
        [ -e "/tmp/.X$number-lock" ] && continue
        "$@" Xvfb ":$number" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
        server=$!
        # Its socket appears as it starts to listen; a client that comes early waits for it.
        for _ in $(seq 200); do
            [ -S "/tmp/.X11-unix/X$number" ] && break
            kill -0 "$server" 2>/dev/null || break
            sleep 0.05
        done
        if [ -S "/tmp/.X11-unix/X$number" ] && kill -0 "$server" 2>/dev/null; then
            sleep 0.2
            display=":$number"
            return
        fi
        server=""
    done
    echo "Xvfb did not start" >&2
    exit 1
}

stop_x_server() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$work"
}

# in_benchmark_environment FOLDER COMMAND...: runs the command in place of the calling (sub)shell,
# so that it keeps its process id, in the environment that both programs of a comparison get:
# only what they need, the fresh FOLDER as home, and a session bus address
# that leads nowhere, so that neither starts a bus at random.
in_benchmark_environment() {
    local folder=$1
    shift
    exec env -i PATH=/usr/bin:/bin HOME="$folder" DISPLAY="$display" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$folder/no-bus" "$@"
}
