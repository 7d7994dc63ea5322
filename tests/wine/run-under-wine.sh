#!/usr/bin/env bash
# Runs a Windows program under wine the way the tests need it; CTest's emulator for a Windows build
# made on Linux.
#
# Usage: run-under-wine.sh [--dlls FOLDER]... PROGRAM [ARGUMENT]...
#
# Wine hands a Windows program no QT_* variable of the environment, so each arrives through its
# WINE-prefixed copy. The folders given with --dlls (the toolkit's and the compiler's DLLs) go on
# wine's search path. QtTest writes its log to the debugger when no console is attached, so it is
# told to write to standard error; the offscreen platform reads its fonts from a folder. The wine
# prefix is the caller's (WINEPREFIX); wine's own messages and its Mono and Gecko prompts are left
# out unless the caller chose otherwise.
set -euo pipefail

# A Unix path as a Windows program under wine names it: on the drive Z:, which is the Unix root.
windows_path() {
    local path=${1//\//\\}
    printf 'Z:%s' "$path"
}

dll_path=
while [ $# -gt 0 ] && [ "$1" = --dlls ]; do
    dll_path+="${dll_path:+;}$(windows_path "$2")"
    shift 2
done
[ $# -gt 0 ] || { echo "usage: run-under-wine.sh [--dlls FOLDER]... PROGRAM [ARGUMENT]..." >&2; exit 2; }

while IFS= read -r name; do
    case $name in
    QT_*) export "WINE$name=${!name}" ;;
    esac
done < <(compgen -e)

fonts=/usr/share/fonts/truetype/dejavu
if [ -z "${QT_QPA_FONTDIR:-}" ] && [ -d "$fonts" ]; then
    WINEQT_QPA_FONTDIR=$(windows_path "$fonts")
    export WINEQT_QPA_FONTDIR
fi
export WINEQT_FORCE_STDERR_LOGGING=1
export WINEPATH="$dll_path${WINEPATH:+;$WINEPATH}"
export WINEDEBUG="${WINEDEBUG--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES-mscoree,mshtml=}"
exec wine "$@"
