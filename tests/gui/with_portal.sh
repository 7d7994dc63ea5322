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

# The portal starts its backend on its first call: wait for its answer.
for _ in $(seq 300); do
    if gdbus call --session --dest org.freedesktop.portal.Desktop \
        --object-path /org/freedesktop/portal/desktop \
        --method org.freedesktop.portal.Settings.Read org.freedesktop.appearance color-scheme \
        >/dev/null 2>&1; then
        exec "$@"
    fi
    sleep 0.1
done
echo "FAIL: the settings portal did not answer"
exit 1
