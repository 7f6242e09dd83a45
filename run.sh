#!/usr/bin/env bash
# Installs what is missing, builds, prepares the demo catalogue and starts the program on it.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"

# The program is a window: without a graphical session say so now, not after minutes of building.
# A platform named in QT_QPA_PLATFORM (offscreen, vnc ...) is the caller's own choice.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    {
        echo "run.sh: there is no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set),"
        echo "so the program's window cannot open. Start it from a desktop session, or on a virtual"
        echo "display:"
        echo "    xvfb-run -a -s '-screen 0 1600x1000x24' $0"
        command -v xvfb-run >/dev/null ||
            echo "(xvfb-run comes with the packages xvfb and xauth: sudo apt-get install xvfb xauth)"
    } >&2
    exit 1
fi

source "$ROOT/scripts/deps.sh"
ensure_packages
ensure_odbc_driver
BUILD="$ROOT/build/release"
configure_and_build "$BUILD" Release tarvelo tarvelo_democatalogue_bin
bash "$ROOT/scripts/prepare-demo.sh" "$BUILD"
exec "$BUILD/tarvelo"
