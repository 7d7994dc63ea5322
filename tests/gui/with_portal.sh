#!/usr/bin/env bash
# Runs a command on a session bus of its own, with the desktop's real settings portal behind it
# (xdg-desktop-portal and its GTK backend, started by the bus on first use, reading the GNOME
# interface settings from a private dconf database):
#   tests/gui/with_portal.sh COMMAND [ARGUMENT...]
# Run it on a display (tools/with-display): the GTK backend needs one.
# COMMAND gets the bus, XDG_CURRENT_DESKTOP=GNOME, LAUNCHER_PRIVATE_PORTAL=1, and XDG_CONFIG_HOME
# and XDG_RUNTIME_DIR of its own; it changes the desktop's choice with `gsettings set
# org.gnome.desktop.interface color-scheme prefer-dark` (and back). The portal answers before
# COMMAND starts.
# Exit code: COMMAND's; 77 (skipped, for tests) when a piece of the chain is not installed.
set -u

for program in dbus-run-session gsettings gdbus; do
    if ! command -v "$program" >/dev/null 2>&1; then
        echo "SKIP: $program is not installed"
        exit 77
    fi
done
if [ ! -x /usr/libexec/xdg-desktop-portal ] || [ ! -x /usr/libexec/xdg-desktop-portal-gtk ]; then
    echo "SKIP: xdg-desktop-portal or xdg-desktop-portal-gtk is not installed"
    exit 77
fi

if [ -z "${LAUNCHER_PRIVATE_PORTAL:-}" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir -m 700 "$work/config" "$work/runtime"
    # The session bus ends with the command, and the services it started with it.
    LAUNCHER_PRIVATE_PORTAL=1 XDG_CURRENT_DESKTOP=GNOME XDG_CONFIG_HOME="$work/config" \
        XDG_RUNTIME_DIR="$work/runtime" GSETTINGS_BACKEND=dconf \
        dbus-run-session -- "$0" "$@"
    exit $?
fi

# bus_call METHOD ARGUMENT...: calls the session bus itself.
bus_call() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method "org.freedesktop.DBus.$1" "${@:2}"
}

# end_services: ends every program still connected to the bus (the portal, its backends, the
# document portal and its file system, dconf, the accessibility bus), which would otherwise outlive
# the bus, and waits until they are gone.
end_services() {
    local names name pid pids=()
    names=$(bus_call ListNames 2>/dev/null | grep -o "':[0-9.]*'" | tr -d "'") || return 0
    for name in $names; do
        pid=$(bus_call GetConnectionUnixProcessID "$name" 2>/dev/null | grep -o '[0-9]\+' | tail -n 1) ||
            continue
        [ -n "$pid" ] && [ "$pid" != $$ ] && pids+=("$pid")
    done
    [ ${#pids[@]} -gt 0 ] || return 0
    kill "${pids[@]}" 2>/dev/null || true
    for _ in $(seq 100); do
        kill -0 "${pids[@]}" 2>/dev/null || break
        sleep 0.1
    done
    # The document portal's file system goes with it; should it stay mounted, it goes now.
    if command -v fusermount3 >/dev/null 2>&1 && mountpoint -q "$XDG_RUNTIME_DIR/doc" 2>/dev/null; then
        fusermount3 -u -z "$XDG_RUNTIME_DIR/doc" 2>/dev/null || true
    fi
}

# The portal starts its backend on its first call: wait for its answer.
answered=
for _ in $(seq 300); do
    if gdbus call --session --dest org.freedesktop.portal.Desktop \
        --object-path /org/freedesktop/portal/desktop \
        --method org.freedesktop.portal.Settings.Read org.freedesktop.appearance color-scheme \
        >/dev/null 2>&1; then
        answered=1
        break
    fi
    sleep 0.1
done
status=0
if [ -n "$answered" ]; then
    "$@" || status=$?
else
    echo "FAIL: the settings portal did not answer"
    status=1
fi
end_services
exit "$status"
