#!/usr/bin/env bash
# run-fuzz.sh <build dir> [seconds]: runs each fuzz target built in the folder for the given time
# (default 60), TARVELO_FUZZ_JOBS (default 3) at once. New inputs go to <build dir>/corpus, the
# seeds of the repository are only read; findings and logs go to <build dir>/findings.
# Exits non-zero when a target found something.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "$1" && pwd)"
seconds="${2:-60}"
mkdir -p "$BUILD/findings"

run_one() {
    local target="$1"
    mkdir -p "$BUILD/corpus/$target"
    "$BUILD/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$BUILD/findings/$target-" "$BUILD/corpus/$target" "$ROOT/tests/fuzz/corpus/$target" \
        >"$BUILD/findings/$target.log" 2>&1
}

pids=()
names=()
for source in "$ROOT"/tests/fuzz/Fuzz*.cpp; do
    target="$(basename "$source" .cpp)"
    while [ "$(jobs -rp | wc -l)" -ge "${TARVELO_FUZZ_JOBS:-3}" ]; do
        sleep 1
    done
    run_one "$target" &
    pids+=($!)
    names+=("$target")
done
status=0
for i in "${!pids[@]}"; do
    log="$BUILD/findings/${names[$i]}.log"
    if wait "${pids[$i]}"; then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
        echo "${names[$i]}: no finding in ${seconds} s, ${runs:-?} runs"
    else
        echo "${names[$i]}: FINDING, see $log" >&2
        status=1
    fi
done
exit $status
