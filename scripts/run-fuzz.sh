#!/usr/bin/env bash
# run-fuzz.sh <build dir> [seconds]: runs each fuzz target built in the folder for the given time
# (default 60), TARVELO_FUZZ_JOBS (default 3, from 1 to 999) at once. New inputs go to <build dir>/corpus,
# the seeds of the repository are only read (a target without them starts empty); findings and logs go to <build dir>/findings.
# Exits non-zero when a target found something.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "$1" && pwd)"
seconds="${2:-60}"
at_once="${TARVELO_FUZZ_JOBS:-3}"
# A number past the shell's integers fails every test of it, so no job would ever start.
if ! [[ "$at_once" =~ ^[1-9][0-9]{0,2}$ ]]; then
    echo "run-fuzz.sh: TARVELO_FUZZ_JOBS must be a whole number from 1 to 999, not '$at_once'" >&2
    exit 2
fi
mkdir -p "$BUILD/findings"

# Per target: the longest input (-max_len), fitted to the layout the target decodes (see its
# source), and the largest single allocation (-malloc_limit_mb) that is still no finding. A
# target not listed, or "-" in a column, takes the default.
DEFAULT_MAX_LEN=4096
DEFAULT_MALLOC_MB=256
LIMITS="
# target                   max_len  malloc_limit_mb  what the input holds
FuzzAnsiCodec              1100     -     code page, 256 + 256 + 512 bytes of text, a cut
FuzzCatalogueSqlDump       1024     -     code page, block, rows, up to 10 fields of 1 + 64 bytes
FuzzCsvTableReader         8192     -     a table file
FuzzCsvToSql               8192     -     options, a table file
FuzzEbayIdFilter           4096     -     kind, highest id, an id list
FuzzHttpDownload           12288    -     the answer's shape, an 8 KB body, or any answer
FuzzIniFile                4096     -     a settings file
FuzzPriceListBytes         32768    1024  a price-list file (the seeds reach 24 KB)
FuzzPriceListXls           32768    -     a workbook stream or compound file (seeds 24 KB)
FuzzPriceListXlsx          41600    1024  parts of 4 + 2 + 2 KB with their repeats, then up to 8 of 4 KB
FuzzPriceListXlsxLimits    14400    1024  a part's head, piece, repeats and tail, two parts of 4 KB
FuzzSqlScriptRestore       8192     -     an SQL script
FuzzSqlLexer               4096     -     dialect, reading, terminator, cut, a text
FuzzSqlStatementSplitter   16384    -     dialect, chunk size, reading, a script (client dumps reach 12 KB)
FuzzTextLists              4096     -     an id list with its range, or a table file
FuzzXlsRoundTrip           4608     -     sheet name, up to 64 cells of up to 69 bytes
FuzzXmlPullReader          65536    -     piece and read sizes, a part whose pieces run over many reads
"
# A .xlsx part may unpack to 128 MB before the price-list reader refuses it: the targets that reach
# that reader through a zip allow the part, and a cell's text that fills it as UTF-16 while it grows.

declare -A max_len malloc_mb
while read -r name len mb _; do
    [ -z "$name" ] || [ "${name:0:1}" = "#" ] && continue
    [ "$len" = "-" ] || max_len[$name]="$len"
    [ "$mb" = "-" ] || malloc_mb[$name]="$mb"
done <<<"$LIMITS"

# Each job writes its own exit status as its last act; the loop below takes each as it appears.
# The shell's own record of its children is not used: a finished job's pid can be given to a new
# child while the loop still polls, and its status is then lost.
state="$(mktemp -d)"
trap 'rm -rf "$state"' EXIT

run_one() {
    local target="$1"
    mkdir -p "$BUILD/corpus/$target"
    # libFuzzer refuses a corpus folder that does not exist: a target without seeds starts empty.
    local seeds=()
    [ -d "$ROOT/tests/fuzz/corpus/$target" ] && seeds=("$ROOT/tests/fuzz/corpus/$target")
    # len_control=0: the runs are short, so inputs may take the whole -max_len at once rather
    # than grow slowly from the size of the seeds.
    "$BUILD/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
        -malloc_limit_mb="${malloc_mb[$target]:-$DEFAULT_MALLOC_MB}" \
        -max_len="${max_len[$target]:-$DEFAULT_MAX_LEN}" -len_control=0 -print_final_stats=1 \
        -artifact_prefix="$BUILD/findings/$target-" "$BUILD/corpus/$target" "${seeds[@]}" \
        >"$BUILD/findings/$target.log" 2>&1
    echo $? >"$state/$target.tmp"
    mv "$state/$target.tmp" "$state/$target.status"
}

stat_of() {
    grep -o "stat::$1: *[0-9]*" "$2" | grep -o '[0-9]*$'
}

report() {
    local target="$1" code="$2"
    local log="$BUILD/findings/$target.log"
    if [ "$code" = 0 ]; then
        echo "$target: no finding in ${seconds} s, $(stat_of number_of_executed_units "$log" || echo '?') runs," \
            "$(stat_of average_exec_per_sec "$log" || echo '?') runs/s"
        return 0
    fi
    echo "$target: FINDING (exit $code), see $log" >&2
    return 1
}

targets=()
for source in "$ROOT"/tests/fuzz/Fuzz*.cpp; do
    targets+=("$(basename "$source" .cpp)")
done

status=0
started=0
ended=0
declare -A reported
while [ "$ended" -lt "${#targets[@]}" ]; do
    while [ $((started - ended)) -lt "$at_once" ] && [ "$started" -lt "${#targets[@]}" ]; do
        target="${targets[$started]}"
        if [ -x "$BUILD/fuzz/$target" ]; then
            run_one "$target" &
        else
            echo "$target: not built in $BUILD/fuzz" >"$BUILD/findings/$target.log"
            echo 127 >"$state/$target.status"
        fi
        started=$((started + 1))
    done
    sleep 1
    for target in "${targets[@]:0:$started}"; do
        if [ -z "${reported[$target]:-}" ] && [ -f "$state/$target.status" ]; then
            reported[$target]=1
            ended=$((ended + 1))
            report "$target" "$(cat "$state/$target.status")" || status=1
        fi
    done
done
# Every job has written its status; this only lets the last ones finish exiting.
wait
exit $status
