#!/usr/bin/env bash
# check-run-display.sh <run.sh>: run.sh refuses to start without a graphical session before it
# installs or builds anything, and goes on with one. The script runs from a copy of the repository
# whose helper scripts only record what was asked of them.
set -uo pipefail
RUN="${1:?usage: check-run-display.sh <run.sh>}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0

mkdir -p "$WORK/scripts"
cp "$RUN" "$WORK/run.sh"
cat >"$WORK/scripts/deps.sh" <<'STUB'
ensure_packages() { echo packages >>"$ROOT/calls"; }
ensure_odbc_driver() { echo odbc >>"$ROOT/calls"; }
configure_and_build() {
    echo "build $2" >>"$ROOT/calls"
    mkdir -p "$1"
    printf '#!/bin/sh\necho started >>"%s/calls"\n' "$ROOT" >"$1/tarvelo"
    chmod +x "$1/tarvelo"
}
STUB
printf 'echo demo >>"%s/calls"\n' "$WORK" >"$WORK/scripts/prepare-demo.sh"

# case name, expected exit status, what the calls log must hold afterwards, environment settings
check() {
    local name="$1" status="$2" calls="$3"
    shift 3
    rm -f "$WORK/calls" "$WORK/stderr"
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" bash "$WORK/run.sh" >/dev/null 2>"$WORK/stderr"
    local got=$?
    local log
    log="$(tr '\n' ' ' 2>/dev/null <"$WORK/calls")"
    if [ "$got" -ne "$status" ] || [ "$log" != "$calls" ]; then
        echo "FAIL $name: exit $got (wanted $status), calls '$log' (wanted '$calls')"
        sed 's/^/    /' "$WORK/stderr"
        failures=$((failures + 1))
        return
    fi
    echo "PASS $name"
}

started="packages odbc build Release demo started "
check "no display: refused before anything is installed or built" 1 ""
if ! grep -q "xvfb-run" "$WORK/stderr" || ! grep -q "DISPLAY" "$WORK/stderr"; then
    echo "FAIL no display: the message does not say what is missing and how to start under xvfb-run"
    sed 's/^/    /' "$WORK/stderr"
    failures=$((failures + 1))
fi
check "empty DISPLAY counts as none" 1 "" DISPLAY=
check "X display" 0 "$started" DISPLAY=:99
check "Wayland display" 0 "$started" WAYLAND_DISPLAY=wayland-0
check "platform chosen by the caller" 0 "$started" QT_QPA_PLATFORM=offscreen

exit $((failures > 0))
