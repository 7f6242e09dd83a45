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
# Line tables only: a failing test's backtrace still has its lines, and a core file compiles in
# about 40 % less time than with full debug information.
# The tests of an executable compile in batches (see tests/CMakeLists.txt).
CONFIGURE_ARGS=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DTARVELO_UNITY_TESTS=ON)
configure_and_build "$BUILD" RelWithDebInfo
# Stopping goes on past a step that fails.
trap 'set +e; test_servers_stop' EXIT
if ! test_servers_start; then
    echo "test.sh: the test database servers did not start; the tests that need them cannot run" >&2
    exit 1
fi
cd "$BUILD"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${TARVELO_JOBS:-$(nproc)}"
