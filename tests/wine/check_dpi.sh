#!/usr/bin/env bash
# Runs a Windows test program under wine at a display scale of its own: on a 1366x768 X server of
# its own, in a wine prefix of its own whose LogPixels value (the Windows display scale: 96 dots
# per inch for 100 %, 120, 144, 192) is DPI.
#
# Usage: check_dpi.sh DPI EMULATOR... PROGRAM [ARGUMENT]...
# Exit code: the program's.
set -euo pipefail
if [ -z "${CHECK_DPI_UNDER_XVFB:-}" ]; then
    CHECK_DPI_UNDER_XVFB=1 exec "$(dirname "${BASH_SOURCE[0]}")/../../tools/with-display" \
        --screen 1366x768x24 -- "$0" "$@"
fi
dpi=${1:?usage: check_dpi.sh DPI EMULATOR... PROGRAM [ARGUMENT]...}
shift

# shellcheck source=SCRIPTDIR/own-prefix.sh
. "$(dirname "${BASH_SOURCE[0]}")/own-prefix.sh"
wine_own_prefix tallowick-dpi
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
wine reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
status=0
"$@" || status=$?
exit "$status"
