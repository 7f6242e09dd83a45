#!/usr/bin/env bash
# check-run-fuzz.sh <run-fuzz.sh>: the fuzz runner takes each target's own exit status, reports a
# clean one with its runs and a failing or missing one as a finding, and hands every target an
# input length and an allocation limit (the price-list targets one that lets a 128 MB part through).
# It runs on a copy of the repository whose targets are scripts that record their arguments.
set -uo pipefail
RUNNER="${1:?usage: check-run-fuzz.sh <run-fuzz.sh>}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() {
    echo "FAIL $1"
    failures=$((failures + 1))
}

mkdir -p "$WORK/scripts" "$WORK/tests/fuzz" "$WORK/build/fuzz"
cp "$RUNNER" "$WORK/scripts/run-fuzz.sh"
# name, exit status: a libFuzzer-like run that prints its arguments and final statistics; like
# libFuzzer it ends with an error when a corpus folder it is given does not exist.
target() {
    touch "$WORK/tests/fuzz/$1.cpp"
    cat >"$WORK/build/fuzz/$1" <<STUB
#!/bin/sh
echo "args: \$*"
for a in "\$@"; do
    case "\$a" in -*) ;; *) [ -d "\$a" ] || { echo "ERROR: The required directory \\"\$a\\" does not exist"; exit 1; } ;; esac
done
echo "Done 145587 runs in 1 second(s)"
echo "stat::number_of_executed_units: 145587"
echo "stat::average_exec_per_sec:     1213"
exit $2
STUB
    chmod +x "$WORK/build/fuzz/$1"
}
target FuzzClean 0
target FuzzCrash 77
target FuzzNewTarget 0
target FuzzPriceListXlsx 0
touch "$WORK/tests/fuzz/FuzzNotBuilt.cpp"
# FuzzNewTarget has no seeds yet.
for t in FuzzClean FuzzCrash FuzzPriceListXlsx; do
    mkdir -p "$WORK/tests/fuzz/corpus/$t"
done

TARVELO_FUZZ_JOBS=2 bash "$WORK/scripts/run-fuzz.sh" "$WORK/build" 1 >"$WORK/out" 2>"$WORK/err"
status=$?
logs="$WORK/build/findings"

[ "$status" -ne 0 ] || fail "a run with findings exits 0"
grep -qx "FuzzClean: no finding in 1 s, 145587 runs, 1213 runs/s" "$WORK/out" ||
    fail "a clean target is not reported with its runs"
grep -q "^FuzzCrash: FINDING" "$WORK/err" || fail "a failing target is not a finding"
grep -q "^FuzzNotBuilt: FINDING" "$WORK/err" || fail "a target that was not built is not a finding"
grep -qE "^(FuzzClean|FuzzNewTarget|FuzzPriceListXlsx):" "$WORK/err" && fail "a clean target is reported as a finding"
[ "$(wc -l <"$WORK/out")" -eq 3 ] || fail "not every clean target is reported once"
for t in FuzzClean FuzzNewTarget; do
    grep -q -- "-max_len=[0-9]" "$logs/$t.log" && grep -q -- "-malloc_limit_mb=[0-9]" "$logs/$t.log" ||
        fail "$t runs without an input length or an allocation limit"
done
grep -q -- "$WORK/tests/fuzz/corpus/FuzzClean" "$logs/FuzzClean.log" || fail "a target does not read its seeds"

# A count of jobs that starts none, or past the shell's integers, is refused at once, not waited on
# for ever.
for jobs in 0 -1 x 99999999999999999999; do
    TARVELO_FUZZ_JOBS=$jobs timeout 20 bash "$WORK/scripts/run-fuzz.sh" "$WORK/build" 1 >"$WORK/out.jobs" 2>&1
    code=$?
    if [ "$code" -eq 124 ]; then
        fail "TARVELO_FUZZ_JOBS=$jobs never ends"
    elif [ "$code" -eq 0 ] || ! grep -q "TARVELO_FUZZ_JOBS" "$WORK/out.jobs"; then
        fail "TARVELO_FUZZ_JOBS=$jobs is not refused with its reason"
    fi
done
mb=$(grep -o -- "-malloc_limit_mb=[0-9]*" "$logs/FuzzPriceListXlsx.log" | grep -o '[0-9]*$')
[ "${mb:-0}" -gt 128 ] || fail "the .xlsx target cannot allocate a part of 128 MB"

if [ "$failures" -ne 0 ]; then
    sed 's/^/    out: /' "$WORK/out"
    sed 's/^/    err: /' "$WORK/err"
    exit 1
fi
echo "PASS"
