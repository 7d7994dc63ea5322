#!/usr/bin/env bash
# Instructions executed from process start to the first idle after the first paint, for the
# launcher and for the bare window, counted by valgrind: the start-up figure that a busy machine
# does not blur (it repeats to a fraction of a percent).
#
#   benchmarks/instructions.sh LAUNCHER BAREWINDOW FIRSTIDLE_LIBRARY [RUNS]
#
# FIRSTIDLE_LIBRARY (built from firstidle.cpp) is preloaded into both and ends each when its event
# loop first waits after a paint. Both run on an X server of their own, in a fresh folder (the
# launcher in its first-run state), with the same environment and no session bus. Prints the median
# count of each over RUNS (default 3) and their ratio. Needs valgrind and Xvfb.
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

# count <program>: prints the instructions it executed until its first idle after painting.
count() {
    local folder
    folder=$(mktemp -d "$work/run.XXXX")
    (cd "$folder" && in_benchmark_environment "$folder" LD_PRELOAD="$firstidle" \
        valgrind --tool=callgrind --callgrind-out-file="$folder/counts" "$1") \
        >"$folder/output" 2>&1 || { cat "$folder/output" >&2; exit 1; }
    awk '/^totals:/ { print $2 }' "$folder/counts"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for _ in $(seq "$runs"); do
    count "$launcher" >>"$work/launcher"
    count "$bare" >>"$work/bare"
done
awk -v runs="$runs" -v l="$(median <"$work/launcher")" -v b="$(median <"$work/bare")" 'BEGIN {
    printf "medians of %d runs       launcher  bare window  ratio  goal\n", runs
    printf "instructions to idle   %8.1f M  %9.1f M  %5.3f  1.40\n", l / 1e6, b / 1e6, l / b
}'
