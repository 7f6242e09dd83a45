#!/usr/bin/env bash
# Throw-away PostgreSQL, MariaDB and Firebird 3 servers for the tests: data folders under one
# temporary directory, listening on 127.0.0.1 only, on fixed high ports.
#
#   eval "$(scripts/test-servers.sh start)"   # starts them and prints the exports
#   scripts/test-servers.sh stop              # stops them and removes their data
#
# Sourced (as test.sh does), it defines test_servers_start / test_servers_stop, which export
# TARVELO_TEST_PSQL, TARVELO_TEST_MYSQL and TARVELO_TEST_IBASE ("host;port;database;user;password").
# A server that does not come up is an error: nothing is exported for a server that is not there.
# Runs from several worktrees share the ports, so one run waits for the other (a lock file).

TEST_SERVER_PACKAGES=(
    postgresql mariadb-server mariadb-client firebird3.0-server firebird3.0-utils
    libqt6sql6-psql libqt6sql6-mysql libqt6sql6-ibase
)
# Fixed ports; a developer whose colleague keeps servers of their own running may move them.
TEST_PSQL_PORT=${TARVELO_TEST_PSQL_PORT:-55432}
TEST_MYSQL_PORT=${TARVELO_TEST_MYSQL_PORT:-53306}
TEST_IBASE_PORT=${TARVELO_TEST_IBASE_PORT:-53050}
TEST_DB=tarvelo_test
TEST_USER=tarvelo
TEST_PASSWORD=tarvelo_test
TEST_SERVERS_STATE="${TMPDIR:-/tmp}/tarvelo-test-servers-$TEST_PSQL_PORT.state"
# The ports are the machine's: the lock is too, whatever TMPDIR says.
TEST_SERVERS_LOCK="/tmp/tarvelo-test-servers-$TEST_PSQL_PORT.lock"

ts_log() { echo "test-servers: $*" >&2; }
ts_sudo() { if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi; }

ts_install_missing() {
    local missing=() p
    for p in "${TEST_SERVER_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    ts_log "installing ${missing[*]}"
    # Installing a server package must not start the system's own instance of it.
    local policy=/usr/sbin/policy-rc.d own_policy=0
    if [ ! -e "$policy" ]; then
        printf '#!/bin/sh\nexit 101\n' | ts_sudo tee "$policy" >/dev/null && ts_sudo chmod +x "$policy" && own_policy=1
    fi
    local rc=0 try
    for try in 1 2 3 4 5 6; do
        ts_sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive ts_sudo apt-get install -y -qq \
            --no-install-recommends "${missing[@]}" >&2 && rc=0 && break
        rc=1
        ts_log "apt-get failed (another install may hold the lock), retrying in 20 s"
        sleep 20
    done
    [ $own_policy -eq 1 ] && ts_sudo rm -f "$policy"
    return $rc
}

# ts_wait <seconds> <command...>: true once the command succeeds.
ts_wait() {
    local n=$(($1 * 4))
    shift
    while [ $n -gt 0 ]; do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.25
        n=$((n - 1))
    done
    return 1
}

ts_port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

ts_start_psql() {
    local dir="$1/psql" bin as=()
    bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
    [ -x "$bin/initdb" ] || { ts_log "PostgreSQL binaries not found"; return 1; }
    # initdb and postgres refuse to run as root.
    [ "$(id -u)" -eq 0 ] && as=(runuser -u postgres --)
    mkdir -p "$dir"
    echo "$TEST_PASSWORD" >"$1/psql.pw"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir" "$1/psql.pw"
    "${as[@]}" "$bin/initdb" -D "$dir/data" -U "$TEST_USER" --pwfile="$1/psql.pw" -A scram-sha-256 \
        -E UTF8 --locale=C.UTF-8 >"$1/psql-initdb.log" 2>&1 || { cat "$1/psql-initdb.log" >&2; return 1; }
    "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start \
        -o "-c listen_addresses=127.0.0.1 -c port=$TEST_PSQL_PORT -c unix_socket_directories=$dir -c fsync=off" \
        >/dev/null || { cat "$dir/server.log" >&2; return 1; }
    PGPASSWORD="$TEST_PASSWORD" "$bin/createdb" -h 127.0.0.1 -p "$TEST_PSQL_PORT" -U "$TEST_USER" "$TEST_DB" || return 1
    echo "psql=$bin" >>"$1/started"
}

ts_start_mysql() {
    local dir="$1/mysql"
    mkdir -p "$dir"
    local user=(--user="$(id -un)")
    mariadb-install-db --no-defaults --datadir="$dir/data" "${user[@]}" --auth-root-authentication-method=normal \
        --skip-test-db >"$dir/install.log" 2>&1 || { cat "$dir/install.log" >&2; return 1; }
    mariadbd --no-defaults --datadir="$dir/data" "${user[@]}" --bind-address=127.0.0.1 --port="$TEST_MYSQL_PORT" \
        --socket="$dir/mysqld.sock" --pid-file="$dir/mysqld.pid" --log-error="$dir/server.log" \
        --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci --skip-name-resolve \
        --innodb-flush-log-at-trx-commit=0 >/dev/null 2>&1 &
    if ! ts_wait 60 mariadb-admin --no-defaults -S "$dir/mysqld.sock" -u root ping; then
        cat "$dir/server.log" >&2
        return 1
    fi
    mariadb --no-defaults -S "$dir/mysqld.sock" -u root <<EOF || return 1
CREATE DATABASE $TEST_DB CHARACTER SET utf8mb4;
CREATE USER '$TEST_USER'@'127.0.0.1' IDENTIFIED BY '$TEST_PASSWORD';
GRANT ALL ON $TEST_DB.* TO '$TEST_USER'@'127.0.0.1';
GRANT ALL ON \`tarvelo\\_cli\\_%\`.* TO '$TEST_USER'@'127.0.0.1';
EOF
    echo "mysql=$dir" >>"$1/started"
}

ts_start_ibase() {
    local dir="$1/ibase" lib=/usr/lib/x86_64-linux-gnu/firebird/3.0 f
    lib="$(ls -d /usr/lib/*/firebird/3.0 2>/dev/null | head -n 1)"
    [ -n "$lib" ] && [ -x /usr/sbin/firebird ] || { ts_log "Firebird 3 not found"; return 1; }
    mkdir -p "$dir/root" "$dir/lock"
    # A private root: its own configuration, security database, lock folder and port.
    for f in plugins intl UDF lib firebird.msg; do ln -s "$lib/$f" "$dir/root/$f"; done
    cp /etc/firebird/3.0/plugins.conf "$dir/root/"
    cat >"$dir/root/firebird.conf" <<EOF
RemoteServicePort = $TEST_IBASE_PORT
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dir/security3.fdb
UdfAccess = None
IpcName = tarvelo_test_fb_$TEST_IBASE_PORT
EOF
    echo "security.db = $dir/security3.fdb" >"$dir/root/databases.conf"
    cp /var/lib/firebird/3.0/system/security3.fdb "$dir/security3.fdb" || return 1
    chmod 600 "$dir/security3.fdb"
    (
        export FIREBIRD="$dir/root" FIREBIRD_LOCK="$dir/lock" FIREBIRD_TMP="$dir"
        echo "create or alter user SYSDBA password '$TEST_PASSWORD' using plugin Srp; commit;" |
            isql-fb -q -user SYSDBA "$dir/security3.fdb" || exit 1
        echo "create database '$dir/$TEST_DB.fdb' user 'SYSDBA' default character set UTF8; commit;" |
            isql-fb -q -user SYSDBA || exit 1
        exec /usr/sbin/firebird >"$dir/server.log" 2>&1
    ) &
    echo $! >"$dir/firebird.pid"
    if ! ts_wait 30 bash -c "exec 3<>/dev/tcp/127.0.0.1/$TEST_IBASE_PORT"; then
        cat "$dir/server.log" >&2
        return 1
    fi
    echo "ibase=$dir" >>"$1/started"
}

# Ends the process of a pid file and waits (up to 30 s) until it is gone.
ts_kill_pidfile() {
    [ -r "$1" ] || return 0
    local pid n=120
    pid="$(cat "$1")"
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || return 0
    while kill -0 "$pid" 2>/dev/null && [ $n -gt 0 ]; do
        sleep 0.25
        n=$((n - 1))
    done
    kill -9 "$pid" 2>/dev/null || true
    return 0
}

# Stops whatever the state file names and removes the data folders.
test_servers_stop() {
    [ -f "$TEST_SERVERS_STATE" ] || return 0
    local base kind path as=()
    base="$(cat "$TEST_SERVERS_STATE")"
    # The three stop side by side.
    local stopping=()
    if [ -f "$base/started" ]; then
        while IFS='=' read -r kind path; do
            case "$kind" in
            psql)
                [ "$(id -u)" -eq 0 ] && as=(runuser -u postgres --)
                "${as[@]}" "$path/pg_ctl" -D "$base/psql/data" -m immediate -w stop >/dev/null 2>&1 &
                ;;
            mysql) ts_kill_pidfile "$path/mysqld.pid" & ;;
            ibase) ts_kill_pidfile "$path/firebird.pid" & ;;
            *) continue ;;
            esac
            stopping+=($!)
        done <"$base/started"
        [ ${#stopping[@]} -eq 0 ] || wait "${stopping[@]}"
    fi
    # A server that was still starting when something failed: stop by its pid file too.
    [ -f "$base/psql/data/postmaster.pid" ] && ts_kill_pidfile <(head -n 1 "$base/psql/data/postmaster.pid")
    ts_kill_pidfile "$base/mysql/mysqld.pid"
    ts_kill_pidfile "$base/ibase/firebird.pid"
    case "$base" in */tarvelo-test-servers.*) rm -rf "$base" ;; esac
    rm -f "$TEST_SERVERS_STATE"
    unset TARVELO_TEST_PSQL TARVELO_TEST_MYSQL TARVELO_TEST_IBASE
    if [ -n "${TEST_SERVERS_LOCK_FD:-}" ]; then
        eval "exec ${TEST_SERVERS_LOCK_FD}>&-"
        unset TEST_SERVERS_LOCK_FD
    fi
}

# Installs what is missing, starts the three servers and exports their variables; returns
# non-zero (after stopping what did start) when one of them does not come up.
test_servers_start() {
    ts_install_missing || return 1
    if [ -z "${TEST_SERVERS_LOCK_FD:-}" ]; then
        exec {TEST_SERVERS_LOCK_FD}>"$TEST_SERVERS_LOCK"
        if ! flock -n "$TEST_SERVERS_LOCK_FD"; then
            ts_log "waiting for another test run to stop its servers"
            flock "$TEST_SERVERS_LOCK_FD"
        fi
        export TEST_SERVERS_LOCK_FD
    fi
    # Left over from a run that was killed: its servers are gone or must go.
    test_servers_stop_keep_lock
    # Servers of a run that does not take the lock (an older copy of this script) hold the ports
    # until that run ends: wait for them, up to 15 minutes.
    local port waited=0
    for port in $TEST_PSQL_PORT $TEST_MYSQL_PORT $TEST_IBASE_PORT; do
        while ! ts_port_free "$port"; do
            if [ $waited -ge 900 ]; then
                ts_log "port $port is still in use after 15 minutes"
                return 1
            fi
            [ $((waited % 60)) -eq 0 ] && ts_log "port $port is in use by another run, waiting"
            sleep 5
            waited=$((waited + 5))
        done
    done
    local base
    base="$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-test-servers.XXXXXX")" || return 1
    chmod 755 "$base"
    echo "$base" >"$TEST_SERVERS_STATE"
    : >"$base/started"
    local failed=()
    # The servers must not inherit the lock's descriptor: they outlive a run started by hand,
    # and a lock they kept open would make every later run wait for them for ever.
    ts_start_psql "$base" {TEST_SERVERS_LOCK_FD}>&- || failed+=(PostgreSQL)
    ts_start_mysql "$base" {TEST_SERVERS_LOCK_FD}>&- || failed+=(MariaDB)
    ts_start_ibase "$base" {TEST_SERVERS_LOCK_FD}>&- || failed+=("Firebird 3")
    if [ ${#failed[@]} -gt 0 ]; then
        ts_log "FAILED to start: ${failed[*]} (logs under $base)"
        return 1
    fi
    export TARVELO_TEST_PSQL="127.0.0.1;$TEST_PSQL_PORT;$TEST_DB;$TEST_USER;$TEST_PASSWORD"
    export TARVELO_TEST_MYSQL="127.0.0.1;$TEST_MYSQL_PORT;$TEST_DB;$TEST_USER;$TEST_PASSWORD"
    export TARVELO_TEST_IBASE="127.0.0.1;$TEST_IBASE_PORT;$base/ibase/$TEST_DB.fdb;SYSDBA;$TEST_PASSWORD"
    ts_log "PostgreSQL on $TEST_PSQL_PORT, MariaDB on $TEST_MYSQL_PORT, Firebird on $TEST_IBASE_PORT ($base)"
}

test_servers_stop_keep_lock() {
    local fd="${TEST_SERVERS_LOCK_FD:-}"
    TEST_SERVERS_LOCK_FD=""
    test_servers_stop
    TEST_SERVERS_LOCK_FD="$fd"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -uo pipefail
    case "${1:-}" in
    start)
        # The caller evals the exports; the servers outlive this process, so the lock cannot
        # be held for the caller.
        if test_servers_start; then
            echo "export TARVELO_TEST_PSQL='$TARVELO_TEST_PSQL'"
            echo "export TARVELO_TEST_MYSQL='$TARVELO_TEST_MYSQL'"
            echo "export TARVELO_TEST_IBASE='$TARVELO_TEST_IBASE'"
        else
            test_servers_stop
            exit 1
        fi
        ;;
    stop) test_servers_stop ;;
    *)
        echo "usage: $0 start|stop" >&2
        exit 2
        ;;
    esac
fi
