#!/usr/bin/env bash
# Installs what is missing, builds, starts the test database servers and runs every test.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$ROOT/scripts/deps.sh"
source "$ROOT/scripts/test-servers.sh"
ensure_packages
ensure_odbc_driver
BUILD="${TARVELO_BUILD_DIR:-$ROOT/build/test}"
configure_and_build "$BUILD" RelWithDebInfo
# Stopping goes on past a step that fails.
trap 'set +e; test_servers_stop' EXIT
if ! test_servers_start; then
    echo "test.sh: the test database servers did not start; the tests that need them cannot run" >&2
    exit 1
fi
cd "$BUILD"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${TARVELO_JOBS:-$(nproc)}"
