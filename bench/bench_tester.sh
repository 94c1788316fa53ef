#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Soaks of the tester program: one tester window with all three send lines looping at
# 0.01 s against `kelvonet simulate` (another process), on the offscreen platform, against
#   answering  a gateway that answers at once (frames per second, and the ratio to a bare
#              driver measured in the same run),
#   late       a gateway that answers every frame 3 s late (--fault delay-acknowledge),
#   silent     a gateway that never answers (--fault never-acknowledge).
# Each prints the tester's CPU time, its loop ticks against the frames the gateway got and
# answered, and its resident memory after every sixth of the run: against a slow or silent
# gateway a line skips its ticks while its frame waits, so nothing piles up.
#   bench/bench_tester.sh [seconds] [answering|late|silent...]   default 60 s, all three
#   BUILD_DIR=build-x bench/bench_tester.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
seconds=60
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi
soaks=("$@")
[ ${#soaks[@]} -gt 0 ] || soaks=(answering late silent)
for soak in "${soaks[@]}"; do
    case $soak in
    answering | late | silent) ;;
    *)
        echo "bench_tester.sh: unknown soak '$soak' (use answering, late or silent)" >&2
        exit 2
        ;;
    esac
done
for program in "$build/bin/kelvonet" "$build/bin/bench_tester"; do
    if [ ! -x "$program" ]; then
        echo "bench_tester.sh: $program is missing; build first (scripts/test)" >&2
        exit 1
    fi
done

work=$(mktemp -d)
simulator=""
stop_simulator() {
    if [ -n "$simulator" ] && kill -0 "$simulator" 2>/dev/null; then
        kill -TERM "$simulator" 2>/dev/null || true
        wait "$simulator" 2>/dev/null || true
    fi
    simulator=""
}
cleanup() {
    stop_simulator
    rm -rf "$work"
}
trap cleanup EXIT

# The tester keeps its settings under the home folder: give it a throw-away one.
mkdir -p "$work/home/config" "$work/home/data" "$work/home/run"
chmod 700 "$work/home/run"

# run_soak NAME BENCHMARK-FILTER [simulator options...]
run_soak() {
    local name=$1 filter=$2
    shift 2
    local log="$work/simulator-$name.log"
    # Created here: the job below may not have opened it yet when it is first read.
    : >"$log"
    # Without the trap, the job is the simulator itself: stopping it must not run cleanup.
    (
        trap - EXIT
        exec "$build/bin/kelvonet" simulate --port 0 --password 12345 "$@"
    ) >"$log" 2>&1 &
    simulator=$!
    local port=""
    for _ in $(seq 1 100); do
        port=$(sed -n 's/^Listening on .*:\([0-9][0-9]*\) (auth.*/\1/p' "$log")
        [ -n "$port" ] && break
        if ! kill -0 "$simulator" 2>/dev/null; then
            echo "bench_tester.sh: the simulator did not start: $(tail -n 1 "$log")" >&2
            exit 1
        fi
        sleep 0.1
    done
    if [ -z "$port" ]; then
        echo "bench_tester.sh: the simulator did not report its port" >&2
        exit 1
    fi

    echo "== $name: kelvonet simulate $*"
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
    XDG_RUNTIME_DIR="$work/home/run" QT_QPA_PLATFORM=offscreen \
        "$build/bin/bench_tester" --port "$port" --seconds "$seconds" \
        --benchmark_filter="$filter"
    stop_simulator
    # The frames of the send lines, without the handshake ("*99*0##", "*#<password>##");
    # with the bare driver's run, its frames are counted too.
    local got
    got=$(grep ' command <- ' "$log" | grep -v -e ' <- \*99\*' -e ' <- \*#[0-9]*##$' | wc -l)
    echo "$name: the gateway got $got frames in all"
}

for soak in "${soaks[@]}"; do
    case $soak in
    answering) run_soak answering 'BM_BareDriver|BM_TesterThreeLoops' ;;
    late) run_soak late BM_TesterThreeLoops --fault delay-acknowledge --ack-delay 3000 ;;
    silent) run_soak silent BM_TesterThreeLoops --fault never-acknowledge ;;
    esac
done
