#!/usr/bin/env bash
# Start-up time and peak memory of the launcher, in English and in French, against a bare window,
# on an X server of its own.
#
#   benchmarks/startup.sh LAUNCHER BAREWINDOW [RUNS]
#
# Each run starts one program in a fresh folder (the launcher in its first-run state, in English, or
# with French stored in its settings file) and takes the time from just before the start until its
# window is mapped; then, after a second of idling, its peak resident memory (VmHWM). The three take
# turns, so that all see the same machine, and the medians of each and the launcher's ratios to the
# bare window are printed. Both run pinned to one processor (the last one, or BENCH_CPU), the X
# server to another, in the same environment, with the same pinned font set (environment.sh) and a
# session bus address that leads nowhere: left unset, the bus's autolaunch adds tens of
# milliseconds to either program at random. Wall-clock figures still follow the load of the
# machine; benchmarks/instructions.sh gives the figure to trust. Needs Xvfb, xdotool and taskset.
set -euo pipefail
launcher=$(realpath "$1")
bare=$(realpath "$2")
runs=${3:-61}
cpus=$(nproc)
cpu=${BENCH_CPU:-$((cpus - 1))}
server_cpu=$(((cpu + cpus - 1) % cpus))

for tool in xdotool taskset; do
    command -v "$tool" >/dev/null || { echo "startup.sh needs $tool" >&2; exit 1; }
done
# The rest runs under an X server of its own, pinned to its processor.
if [ -z "${STARTUP_UNDER_XVFB:-}" ]; then
    STARTUP_UNDER_XVFB=1 exec "$(dirname "${BASH_SOURCE[0]}")/../tools/with-display" \
        --cpu "$server_cpu" "$0" "$launcher" "$bare" "$runs"
fi
# shellcheck source-path=SCRIPTDIR source=environment.sh
. "$(dirname "${BASH_SOURCE[0]}")/environment.sh"
make_work_folder startup.sh
pin_fonts

# measure <program> <language> <label>: appends "microseconds kibibytes cpu-microseconds" to
# $work/<label>.
measure() {
    local folder start pid end
    folder=$(fresh_folder "$2")
    start=$(date +%s%N)
    (cd "$folder" && in_benchmark_environment "$folder" taskset -c "$cpu" "$1") \
        >"$folder/output" 2>&1 &
    pid=$!
    # xdotool's own --sync polls only every half second: poll by hand every few milliseconds.
    until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "$1 ended before showing a window:" >&2
            cat "$folder/output" >&2
            exit 1
        fi
        sleep 0.002
    done
    end=$(date +%s%N)
    # The processor time it used until then: less disturbed by other work on the machine.
    local cpu peak
    cpu=$(awk '{ print int($1 / 1000) }' "/proc/$pid/schedstat")
    sleep 1
    peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$(((end - start) / 1000)) $peak $cpu" >>"$work/$3"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One discarded round warms the file caches.
measure "$launcher" en warmup
measure "$launcher" fr warmup
measure "$bare" en warmup
for _ in $(seq "$runs"); do
    measure "$launcher" en english
    measure "$launcher" fr french
    measure "$bare" en bare
done

column() { awk -v c="$2" -v scale="$3" '{ print $c / scale }' "$work/$1" | median; }
awk -v runs="$runs" \
    -v et="$(column english 1 1000)" -v ft="$(column french 1 1000)" -v bt="$(column bare 1 1000)" \
    -v ec="$(column english 3 1000)" -v fc="$(column french 3 1000)" -v bc="$(column bare 3 1000)" \
    -v em="$(column english 2 1024)" -v fm="$(column french 2 1024)" -v bm="$(column bare 2 1024)" \
    'BEGIN {
        printf "medians of %d runs       English     French  bare window  ratios         goal\n", runs
        printf "start-up until mapped  %7.1f ms %7.1f ms  %8.1f ms  %5.3f  %5.3f  1.10\n",
               et, ft, bt, et / bt, ft / bt
        printf "  processor time       %7.1f ms %7.1f ms  %8.1f ms  %5.3f  %5.3f\n",
               ec, fc, bc, ec / bc, fc / bc
        printf "peak resident memory   %6.1f MiB %6.1f MiB  %7.1f MiB  %5.3f  %5.3f  1.12\n",
               em, fm, bm, em / bm, fm / bm
    }'
