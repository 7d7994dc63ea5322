#!/usr/bin/env bash
# Runs the test suite of a Windows build under wine, in a wine prefix made for this run alone and
# removed afterwards, on an X server of its own (tools/with-display): the tests that show real
# windows use the Windows platform plugin, which draws through wine on that server.
#
# Usage: tests/wine/run-suite.sh BUILD_FOLDER [CTEST ARGUMENT]...
# Exit code: ctest's.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:?usage: run-suite.sh BUILD_FOLDER [CTEST ARGUMENT]...}
shift

if [ -z "${DISPLAY:-}" ] || [ -z "${LAUNCHER_WINE_SUITE_DISPLAY:-}" ]; then
    LAUNCHER_WINE_SUITE_DISPLAY=1 exec "$root/tools/with-display" -- "$0" "$build" "$@"
fi

# shellcheck source=SCRIPTDIR/own-prefix.sh
. "$(dirname "${BASH_SOURCE[0]}")/own-prefix.sh"
wine_own_prefix tallowick-wine
status=0
ctest --test-dir "$build" --output-on-failure "$@" || status=$?
exit "$status"
