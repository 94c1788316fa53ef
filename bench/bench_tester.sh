#!/usr/bin/env bash
# Soak of the tester program: one tester window with all three send lines looping at
# 0.01 s against `kelvonet simulate` (another process), on the offscreen platform.
# Prints frames per second (and the ratio to a bare driver measured in the same run),
# the tester's CPU time and its resident memory at 10 s and at the end.
#   bench/bench_tester.sh [seconds]      default 60; needs build/ (scripts/test builds it)
#   BUILD_DIR=build-x bench/bench_tester.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
seconds=${1:-60}
for program in "$build/bin/kelvonet" "$build/bin/bench_tester"; do
    if [ ! -x "$program" ]; then
        echo "bench_tester.sh: $program is missing; build first (scripts/test)" >&2
        exit 1
    fi
done

work=$(mktemp -d)
simulator=""
cleanup() {
    if [ -n "$simulator" ] && kill -0 "$simulator" 2>/dev/null; then
        kill -TERM "$simulator" 2>/dev/null || true
        wait "$simulator" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

"$build/bin/kelvonet" simulate --port 0 --password 12345 >"$work/simulator.log" 2>&1 &
simulator=$!
port=""
for _ in $(seq 1 100); do
    port=$(sed -n 's/^Listening on .*:\([0-9][0-9]*\) (auth.*/\1/p' "$work/simulator.log")
    [ -n "$port" ] && break
    if ! kill -0 "$simulator" 2>/dev/null; then
        echo "bench_tester.sh: the simulator did not start: $(tail -n 1 "$work/simulator.log")" >&2
        exit 1
    fi
    sleep 0.1
done
if [ -z "$port" ]; then
    echo "bench_tester.sh: the simulator did not report its port" >&2
    exit 1
fi

# The tester keeps its settings under the home folder: give it a throw-away one.
mkdir -p "$work/home/config" "$work/home/data" "$work/home/run"
chmod 700 "$work/home/run"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
XDG_RUNTIME_DIR="$work/home/run" QT_QPA_PLATFORM=offscreen \
    "$build/bin/bench_tester" --port "$port" --seconds "$seconds"
