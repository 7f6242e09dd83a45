#!/usr/bin/env bash
# Installs what is missing, builds, starts the test database servers and runs every test.
#   ./test.sh --fuzz [seconds]   builds the fuzz targets with clang (libFuzzer, ASan, UBSan) in a
#                                build folder of their own and runs each for the given time
#                                (default 60), three at once; findings go to build/fuzz/findings.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$ROOT/scripts/deps.sh"
source "$ROOT/scripts/test-servers.sh"
ensure_packages "${PACKAGES[@]}" "${TEST_PACKAGES[@]}"

if [ "${1:-}" = "--fuzz" ]; then
    seconds="${2:-60}"
    ensure_packages clang
    BUILD="${TARVELO_FUZZ_BUILD_DIR:-$ROOT/build/fuzz}"
    if [ ! -f "$BUILD/build.ninja" ]; then
        CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DTARVELO_FUZZ=ON >/dev/null
    fi
    cmake --build "$BUILD" -j "${TARVELO_JOBS:-$(nproc)}" --target fuzz
    exec "$ROOT/scripts/run-fuzz.sh" "$BUILD" "$seconds"
fi

ensure_odbc_driver
BUILD="${TARVELO_BUILD_DIR:-$ROOT/build/test}"
# clang compiles the tests in half of gcc's time, the libraries in three quarters, and lld links
# them; the libraries without optimisation in 40 % of their time at -O1, where the tests take a
# tenth longer. Line tables only: a failing test's backtrace still has its lines, and a core file
# compiles in about 40 % less time than with full debug information. The libraries and the tests
# compile in batches (see docs/README.md, "Build time"). ./run.sh builds the program optimised.
CONFIGURE_ARGS=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g1 -DNDEBUG" -DTARVELO_UNITY_BUILD=ON
                -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld)
# The servers start while the build runs. Stopping goes on past a step that fails.
trap 'set +e; test_servers_stop' EXIT
CC=clang CXX=clang++ configure_and_build "$BUILD" RelWithDebInfo &
build=$!
servers=0
test_servers_start || servers=$?
wait "$build"
if [ "$servers" -ne 0 ]; then
    echo "test.sh: the test database servers did not start; the tests that need them cannot run" >&2
    exit 1
fi
# No test needs the programs under tools/ (benchmarks, the demo catalogue's writer), but one that no
# longer compiles is a fault: they build beside the tests on what the tests leave of the cores
# (SCHED_IDLE: at nice 19 they still took the tests' two cores from them a third of the time).
chrt --idle 0 cmake --build "$BUILD" -j "${TARVELO_JOBS:-$(nproc)}" --target tools >"$BUILD/tools-build.log" 2>&1 &
tools=$!
cd "$BUILD"
status=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${TARVELO_JOBS:-$(nproc)}" || status=$?
if ! wait "$tools"; then
    cat "$BUILD/tools-build.log" >&2
    echo "test.sh: the programs under tools/ do not build (above; $BUILD/tools-build.log)" >&2
    status=1
fi
exit "$status"
