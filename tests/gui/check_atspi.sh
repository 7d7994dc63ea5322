#!/usr/bin/env bash
# Runs tests/gui/check_atspi.py on a session bus of its own: the launcher read and driven through
# the accessibility bus, as a screen reader does.
#
# Usage: tools/with-display tests/gui/check_atspi.sh <launcher program>
# Exit code: the script's; 77 (skipped) where the accessibility bus cannot exist (not Linux).
# On Linux a missing package is a failure: the test command installs them (tools/deps.sh).

set -u

if [ "$(uname -s)" != Linux ]; then
    echo "SKIP: the accessibility bus (AT-SPI) is a Linux desktop's"
    exit 77
fi
[ $# -eq 1 ] || { echo "usage: tools/with-display check_atspi.sh <launcher program>"; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no DISPLAY; run this under tools/with-display"; exit 1; }

# The system's Python, which has the packages' modules, before any other on PATH.
python=
for candidate in /usr/bin/python3 python3; do
    if "$candidate" -c 'import pyatspi' >/dev/null 2>&1; then
        python=$candidate
        break
    fi
done
[ -n "$python" ] || { echo "FAIL: no Python 3 with pyatspi (package python3-pyatspi)"; exit 1; }
for program in dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher openbox xdotool xprop; do
    command -v "$program" >/dev/null 2>&1 || { echo "FAIL: $program is not installed"; exit 1; }
done

exec dbus-run-session -- "$python" "$(dirname "$0")/check_atspi.py" "$1"
