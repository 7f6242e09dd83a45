#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev libqt6sql6-odbc libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-mysql libqt6sql6-ibase
    unixodbc unixodbc-dev libsqliteodbc sqlite3 libsqlite3-dev libpq-dev libmariadb-dev firebird-dev
    libxlsxwriter-dev libzip-dev libpugixml-dev libcurl4-openssl-dev
    xvfb xauth fonts-dejavu-core
    chromium
)
# What the tests need besides: clang and lld build them (./test.sh); LibreOffice reads the program's
# .xls books as an independent check and makes the workbook fixtures
# (tests/data/pricelists/make-fixtures.sh).
TEST_PACKAGES=(clang lld libreoffice-calc-nogui)

# ensure_packages [names...]: the project's packages, or the ones named.
ensure_packages() {
    local missing=() wanted=("${PACKAGES[@]}")
    [ $# -gt 0 ] && wanted=("$@")
    for p in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The SQLite ODBC driver registers itself as "SQLite3"; make sure unixODBC knows it, with
# Threading=1 (the driver manager guards each connection, not every call of all of them, so the
# catalogue's parallel readers do not queue). An entry without that line gets it.
ensure_odbc_driver() {
    if ! odbcinst -q -d -n SQLite3 2>/dev/null | grep -qx 'Threading=1'; then
        local sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        printf '[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=libsqlite3odbc.so\nSetup=libsqlite3odbc.so\nThreading=1\n' |
            $sudo odbcinst -i -d -r >/dev/null
    fi
}

# configure_and_build <build dir> <build type> [targets...]: all targets when none are named.
# A new build folder also gets the cmake arguments of the array CONFIGURE_ARGS, when set.
configure_and_build() {
    local build_dir="$1" type="$2"
    shift 2
    if [ ! -f "$build_dir/build.ninja" ]; then
        cmake -S "$ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
            ${CONFIGURE_ARGS[@]+"${CONFIGURE_ARGS[@]}"} >/dev/null
    fi
    if [ $# -gt 0 ]; then
        cmake --build "$build_dir" -j "${TARVELO_JOBS:-$(nproc)}" --target "$@"
    else
        cmake --build "$build_dir" -j "${TARVELO_JOBS:-$(nproc)}"
    fi
}
