#!/usr/bin/env bash
# Runs each generated session script alone through the import and through its client (isql's
# scripts drawing on its own commands, definitions, vertical tabs, long texts), in test processes
# side by side, and adds up the scripts whose runs differ, by class.
#
#   scripts/session-differences.sh [client] [scripts] [processes] [first seed]
#       client: Firebird (default), SQLite, PostgreSQL or MariaDB; 2400 scripts, 4 processes, from 0
#
# Needs the tests built (build/test, or TARVELO_BUILD_DIR). Uses the test servers that
# TARVELO_TEST_PSQL, _MYSQL and _IBASE name, or starts its own (scripts/test-servers.sh) for the
# run. The processes' logs (the first few differing scripts of each class shown whole: the script,
# what each database holds alone, the import's failures, the client's output) and every differing
# script (scriptN.sql) go to a folder, TARVELO_SESSION_KEEP or a new one. Exits 1 when any differ.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
client="${1:-Firebird}"
count="${2:-2400}"
processes="${3:-4}"
first="${4:-0}"
BUILD="${TARVELO_BUILD_DIR:-$ROOT/build/test}"
binary="$BUILD/tests/tarvelo_tests_sqltools"
[ -x "$binary" ] || { echo "session-differences: build $binary first" >&2; exit 2; }
out="${TARVELO_SESSION_KEEP:-$(mktemp -d "${TMPDIR:-/tmp}/session-differences.XXXXXX")}"
mkdir -p "$out"

if [ -z "${TARVELO_TEST_IBASE:-}" ] && [ "$client" != SQLite ]; then
    source "$ROOT/scripts/test-servers.sh"
    test_servers_start || exit 2
    trap 'test_servers_stop' EXIT
fi

per=$(((count + processes - 1) / processes))
pids=()
for ((p = 0; p < processes; p++)); do
    from=$((first + p * per))
    n=$((count - p * per < per ? count - p * per : per))
    [ "$n" -gt 0 ] || break
    # A run of hundreds of scripts outlasts QTest's five minutes a test function.
    TARVELO_SESSION_EACH=1 TARVELO_SESSION_FROM=$from TARVELO_SESSION_SCRIPTS=$n TARVELO_SESSION_KEEP="$out" \
        QTEST_FUNCTION_TIMEOUT=86400000 QT_QPA_PLATFORM=offscreen \
        "$binary" TestSqlScriptClientSessions "generatedScriptsAsTheClient:$client" >"$out/log$from.txt" 2>&1 &
    pids+=($!)
done
wait "${pids[@]}"

summaries=$(grep -h "^QINFO.*, each alone: .* scripts from" "$out"/log*.txt)
if [ "$(printf '%s\n' "$summaries" | grep -c .)" -ne "${#pids[@]}" ]; then
    echo "session-differences: a process did not finish its scripts (logs in $out)" >&2
    exit 2
fi
printf '%s\n' "$summaries" |
    sed -E 's/.*each alone: ([0-9]+) scripts from [0-9]+, ([0-9]+) differing, ([0-9]+) refused.*/\1 \2 \3/' |
    awk -v client="$client" '
    { scripts += $1; differing += $2; refused += $3 }
    END { printf "%s: %d scripts, each alone: %d differing, %d refused by the import\n", client, scripts, differing, refused }'
# The logs in the order of their first scripts, so that each class lists its scripts in order.
mapfile -t logs < <(ls -v "$out"/log*.txt)
grep -h ", each alone, class: " "${logs[@]}" | sed 's/.*, each alone, class: //' | awk -F': ' '
    { c = $1; for (i = 2; i < NF - 1; i++) c = c ": " $i; n[c] += $(NF - 1); seeds[c] = seeds[c] " " $NF }
    END { for (c in n) printf "  %s: %d (scripts%s)\n", c, n[c], seeds[c] }' | sort
echo "logs and the differing scripts: $out"
grep -q ", each alone, class: " "$out"/log*.txt && exit 1
exit 0
