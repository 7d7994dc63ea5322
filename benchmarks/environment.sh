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

# The one font set that both programs of a comparison see, whatever other fonts the machine has:
# the DejaVu fonts of the packages fonts-dejavu-core and fonts-dejavu-extra alone (DejaVu Sans is
# the toolkit's default family here), with the system's rules for matching them.
dejavu_folder=/usr/share/fonts/truetype/dejavu

# pin_fonts: makes $work/fonts.conf, a fontconfig file that names the DejaVu folder as its one
# folder of fonts and a cache folder of its own, and fills that cache before anything is counted.
# Fails unless the set is whole and holds nothing else. in_benchmark_environment passes it on.
pin_fonts() {
    if [ ! -f "$dejavu_folder/DejaVuSans.ttf" ] || [ ! -f "$dejavu_folder/DejaVuSansCondensed.ttf" ]; then
        echo "the pinned fonts are missing: install fonts-dejavu-core and fonts-dejavu-extra" >&2
        exit 1
    fi
    mkdir "$work/font-cache"
    cat >"$work/fonts.conf" <<XML
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$dejavu_folder</dir>
  <cachedir>$work/font-cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
XML
    FONTCONFIG_FILE="$work/fonts.conf" fc-cache "$dejavu_folder"
    local others
    others=$(FONTCONFIG_FILE="$work/fonts.conf" fc-list : family | grep -v '^DejaVu' || true)
    [ -z "$others" ] || { echo "the pinned font set holds other fonts: $others" >&2; exit 1; }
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
# only what they need, the fresh FOLDER as home, the pinned font set (pin_fonts) and a session bus
# address that leads nowhere, so that neither starts a bus at random.
in_benchmark_environment() {
    local folder=$1
    shift
    exec env -i PATH=/usr/bin:/bin HOME="$folder" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 \
        FONTCONFIG_FILE="$work/fonts.conf" DBUS_SESSION_BUS_ADDRESS="unix:path=$folder/no-bus" "$@"
}
