#!/usr/bin/env bash
# Builds the release (tools/build-release) twice from two clones of the checkout's last commit, in
# folders at different paths, one after the other, under different umasks (022, 002), time zones
# (UTC, Pacific/Auckland) and locales (C.UTF-8, fr_FR.UTF-8), and checks that both give the same
# files with the same bytes; diffoscope's report shows what differs. lintian then checks the Debian
# package as released, and the program of the zip is started from the unpacked zip under wine, on
# an X server of its own, and quit with Ctrl+Q: it must show its window, exit with 0 and write its
# settings.ini beside itself (tests/release/check-zip-under-wine.sh).
#
# Usage: tests/release/check-reproducible.sh WORK_FOLDER    (emptied first)
# Exit code 0 when both builds match, the package is clean and the zip's program runs, 1 otherwise.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=${1:?usage: check-reproducible.sh WORK_FOLDER}
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)

commit=$(git -C "$root" rev-parse HEAD)
if [ -n "$(git -C "$root" status --porcelain)" ]; then
    echo "Uncommitted changes are left out: the release is built from commit $commit."
fi

# build_release FOLDER UMASK TIME_ZONE LOCALE: clones the commit into FOLDER and builds the release
# there; the list of files it printed goes to FOLDER.files, its output to FOLDER.log.
build_release() {
    local folder=$1 mask=$2 zone=$3 locale=$4 status=0
    mkdir -p "$(dirname "$folder")"
    (
        umask "$mask"
        git clone --quiet --no-checkout --no-hardlinks "$root" "$folder"
        git -C "$folder" checkout --quiet --detach "$commit"
        cd "$folder"
        TZ=$zone LC_ALL=$locale LANG=$locale ./tools/build-release >"$folder.files" 2>"$folder.log"
    ) || status=$?
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$folder.log"
        echo "tools/build-release failed in $folder (exit code $status; output in $folder.log)" >&2
        exit 1
    fi
}

first="$work/first/tallowick-launcher"
second="$work/second/at/another/depth/tallowick-launcher"
started=$SECONDS
build_release "$first" 022 UTC C.UTF-8
echo "First release built in $((SECONDS - started)) s (umask 022, UTC, C.UTF-8)."
started=$SECONDS
build_release "$second" 002 Pacific/Auckland fr_FR.UTF-8
echo "Second release built in $((SECONDS - started)) s (umask 002, Pacific/Auckland, fr_FR.UTF-8)."

mapfile -t first_files <"$first.files"
mapfile -t second_files <"$second.files"
names() { local file; for file in "$@"; do basename "$file"; done; }
if [ "$(names "${first_files[@]}")" != "$(names "${second_files[@]}")" ] ||
    [ "$(basename "${first_files[-1]}")" != SHA256SUMS ] || [ ${#first_files[@]} -ne 5 ]; then
    echo "The two builds printed different files, or not four downloads and SHA256SUMS:" >&2
    printf '  %s\n' "${first_files[@]}" -- "${second_files[@]}" >&2
    exit 1
fi
different=0
for i in "${!first_files[@]}"; do
    a=${first_files[$i]} b=${second_files[$i]}
    if cmp -s "$a" "$b"; then
        echo "same bytes: $(basename "$a")"
    else
        echo "DIFFERENT: $(basename "$a")"
        diffoscope --text - --max-text-report-size 1000000 "$a" "$b" || true
        different=1
    fi
done
if [ "$different" -ne 0 ]; then
    echo "The two builds of commit $commit differ (see above); they are kept in $work." >&2
    exit 1
fi
echo "Both builds of commit $commit gave the same bytes:"
cat "$(dirname "${first_files[-1]}")/SHA256SUMS"

# The package as released, checked by lintian: no error, no warning (informational tags do not
# count).
deb=$(grep -- '\.deb$' "$first.files")
lintian_status=0
report=$(lintian --tag-display-limit 0 "$deb" 2>&1) || lintian_status=$?
if [ "$lintian_status" -gt 1 ] || grep -qE '^[EW]: ' <<<"$report"; then
    echo "$report"
    echo "lintian found errors or warnings in $(basename "$deb") (exit code $lintian_status)." >&2
    exit 1
fi
echo "lintian: no errors or warnings in $(basename "$deb")."

# The zip's program under wine, from the unpacked zip.
zip=$(grep -- '-windows-x86_64\.zip$' "$first.files")
"$root/tools/with-display" -- "$root/tests/release/check-zip-under-wine.sh" "$zip" "$work/wine"
