# Sourced by the wine scripts: makes a wine prefix for this run alone (WINEPREFIX, quiet, without
# the Mono and Gecko prompts), removed with its processes when the script exits.
# Usage: wine_own_prefix NAME  (NAME goes into the temporary folder's name)
# shellcheck shell=bash

wine_own_prefix() {
    wine_prefix=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
    export WINEPREFIX="$wine_prefix"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    trap 'wineserver -k 2>/dev/null || true; rm -rf "$wine_prefix"' EXIT
    # One server for the whole run: left to itself it ends a few seconds after its last program,
    # and a program that starts while it is ending fails at once, with no word.
    wineserver -p
    # Made while DISPLAY is set: wine's desktop process starts then and serves every later window.
    wineboot -i >/dev/null 2>&1
}
