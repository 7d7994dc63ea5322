#!/usr/bin/env bash
# Instructions executed from process start to the first idle after the first paint, for the
# launcher in English and in French and for the bare window, counted by valgrind: the start-up
# figure that a busy machine does not blur (it repeats to a fraction of a percent).
#
#   benchmarks/instructions.sh LAUNCHER BAREWINDOW FIRSTIDLE_LIBRARY [RUNS]
#
# FIRSTIDLE_LIBRARY (built from firstidle.cpp) is preloaded into both and ends each when its event
# loop first waits after a paint. All run on an X server of their own, each in a fresh folder, with
# the same environment, the same pinned font set (the DejaVu fonts alone, environment.sh) and no
# session bus: the launcher in its first-run state (English) and with French stored in its
# settings file. Prints the median count of each over RUNS (default 3) and
# each launcher's ratio to the bare window. Needs valgrind and Xvfb.
set -euo pipefail
launcher=$(realpath "$1")
bare=$(realpath "$2")
firstidle=$(realpath "$3")
runs=${4:-3}

command -v valgrind >/dev/null || { echo "instructions.sh needs valgrind" >&2; exit 1; }
# The rest runs under an X server of its own.
if [ -z "${INSTRUCTIONS_UNDER_XVFB:-}" ]; then
    INSTRUCTIONS_UNDER_XVFB=1 exec "$(dirname "${BASH_SOURCE[0]}")/../tools/with-display" \
        "$0" "$launcher" "$bare" "$firstidle" "$runs"
fi
# shellcheck source-path=SCRIPTDIR source=environment.sh
. "$(dirname "${BASH_SOURCE[0]}")/environment.sh"
make_work_folder instructions.sh
pin_fonts

# count <program> <language>: prints the instructions it executed until its first idle after
# painting.
count() {
    local folder
    folder=$(fresh_folder "$2")
    (cd "$folder" && in_benchmark_environment "$folder" LD_PRELOAD="$firstidle" \
        valgrind --tool=callgrind --callgrind-out-file="$folder/counts" "$1") \
        >"$folder/output" 2>&1 || { cat "$folder/output" >&2; exit 1; }
    awk '/^totals:/ { print $2 }' "$folder/counts"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for _ in $(seq "$runs"); do
    count "$launcher" en >>"$work/english"
    count "$launcher" fr >>"$work/french"
    count "$bare" en >>"$work/bare"
done
awk -v runs="$runs" -v en="$(median <"$work/english")" -v fr="$(median <"$work/french")" \
    -v b="$(median <"$work/bare")" 'BEGIN {
    printf "medians of %d runs                instructions  ratio  goal\n", runs
    printf "instructions to idle, English    %8.1f M  %5.3f  1.32\n", en / 1e6, en / b
    printf "instructions to idle, French     %8.1f M  %5.3f  1.42\n", fr / 1e6, fr / b
    printf "instructions to idle, bare window %7.1f M  1.000\n", b / 1e6
}'
