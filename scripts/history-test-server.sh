#!/usr/bin/env bash
# A real PostgreSQL server for the history's tests and benchmarks, made from
# nothing in a temporary folder and removed again:
#
#   scripts/history-test-server.sh start STATE   makes and starts a server; STATE gets its address
#   scripts/history-test-server.sh stop STATE    stops it and removes its folder (and STATE)
#   scripts/history-test-server.sh halt STATE    stops it, keeping its data (a server that went down)
#   scripts/history-test-server.sh resume STATE  starts a halted server again on the same port
#   scripts/history-test-server.sh run CMD...    starts one, runs CMD with its address in the
#                                                environment, stops it whatever CMD did
#
# STATE is a file of KEY=VALUE lines: QLX_PG_HOST (127.0.0.1), QLX_PG_PORT,
# QLX_PG_SOCKET (the folder of its Unix socket), QLX_PG_ADMIN (a superuser
# that logs in without a password on the socket only), QLX_PG_CA (the
# server's self-signed certificate, to verify it), QLX_PG_FOLDER.
# Every other login needs its password, also on the socket. TLS is on.
#
# PostgreSQL refuses to run as root: as root (CI) the server runs as the
# user "nobody". Without PostgreSQL's programs, `start` writes
# QLX_PG_UNAVAILABLE=<reason> and succeeds, so that the tests say why they
# are skipped; with QLX_REQUIRE_TEST_SERVER=1 (or CI=true) it fails instead.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
roles_sql="$here/../docs/history-server/roles.sql"
admin=qlx_admin

die() { echo "history-test-server: $*" >&2; exit 1; }

required() { [ "${QLX_REQUIRE_TEST_SERVER:-}" = 1 ] || [ "${CI:-}" = true ]; }

postgres_bin() {
  local bin
  bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
  [ -n "$bin" ] && [ -x "$bin/initdb" ] && [ -x "$bin/pg_ctl" ] && echo "$bin"
}

# Runs a command as the server's owner: "nobody" for root, else the caller.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u nobody -- "$@"
  else
    "$@"
  fi
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

unavailable() {
  local state="$1" reason="$2"
  required && die "$reason"
  echo "QLX_PG_UNAVAILABLE=$reason" >"$state"
  echo "history-test-server: $reason; the server tests are skipped" >&2
  exit 0
}

read_state() {
  [ -f "$1" ] || die "no state file $1"
  # shellcheck disable=SC1090
  . "$1"
  [ -z "${QLX_PG_UNAVAILABLE:-}" ] || exit 0
}

pg_ctl_as_owner() {
  as_owner "$QLX_PG_BIN/pg_ctl" -D "$QLX_PG_FOLDER/data" -l "$QLX_PG_FOLDER/server.log" "$@"
}

start_server() {
  local state="$1" bin folder port tries
  bin="$(postgres_bin)" || unavailable "$state" "PostgreSQL's programs are not installed (Debian's package postgresql)"
  command -v openssl >/dev/null || unavailable "$state" "openssl is not installed"
  if [ "$(id -u)" -eq 0 ] && ! id nobody >/dev/null 2>&1; then
    unavailable "$state" "there is no user \"nobody\" to run the server as"
  fi
  # Short: the socket's path must stay within 107 bytes.
  folder="$(mktemp -d /tmp/qlx-pg.XXXXXX)"
  chmod 0700 "$folder"
  [ "$(id -u)" -eq 0 ] && chown nobody "$folder"
  if ! as_owner "$bin/initdb" -D "$folder/data" -U "$admin" -A trust -E UTF8 --locale=C --no-sync \
      >"$folder/initdb.log" 2>&1; then
    cat "$folder/initdb.log" >&2
    rm -rf "$folder"
    die "initdb failed"
  fi
  as_owner openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 30 \
    -subj "/CN=localhost" -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" \
    -keyout "$folder/server.key" -out "$folder/server.crt" 2>/dev/null
  as_owner chmod 0600 "$folder/server.key"
  as_owner tee "$folder/data/pg_hba.conf" >/dev/null <<EOF
local all $admin trust
local all all scram-sha-256
host all all 127.0.0.1/32 scram-sha-256
EOF
  for tries in 1 2 3 4 5; do
    port="$(free_port)"
    as_owner tee -a "$folder/data/postgresql.conf" >/dev/null <<EOF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$folder'
ssl = on
ssl_cert_file = '$folder/server.crt'
ssl_key_file = '$folder/server.key'
max_connections = 60
EOF
    cat >"$state" <<EOF
QLX_PG_HOST=127.0.0.1
QLX_PG_PORT=$port
QLX_PG_SOCKET=$folder
QLX_PG_ADMIN=$admin
QLX_PG_CA=$folder/server.crt
QLX_PG_FOLDER=$folder
QLX_PG_BIN=$bin
EOF
    # shellcheck disable=SC1090
    . "$state"
    if pg_ctl_as_owner -w -t 30 start >/dev/null; then
      break
    fi
    # Most likely the port was taken meanwhile: the last settings win.
    [ "$tries" -lt 5 ] || { cat "$folder/server.log" >&2; rm -rf "$folder"; rm -f "$state"; die "the server did not start"; }
  done
  "$bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$folder" -p "$port" -U "$admin" -d postgres -f "$roles_sql" >/dev/null \
    || { stop_server "$state"; die "the roles could not be made"; }
}

stop_server() {
  local state="$1"
  [ -f "$state" ] || return 0
  (
    # shellcheck disable=SC1090
    . "$state"
    if [ -z "${QLX_PG_UNAVAILABLE:-}" ] && [ -d "${QLX_PG_FOLDER:-}" ]; then
      pg_ctl_as_owner -m immediate stop >/dev/null 2>&1 || true
      rm -rf "$QLX_PG_FOLDER"
    fi
  )
  rm -f "$state"
}

command="${1:-}"
case "$command" in
  start)
    [ $# -eq 2 ] || die "usage: $0 start STATE"
    start_server "$2"
    ;;
  stop)
    [ $# -eq 2 ] || die "usage: $0 stop STATE"
    stop_server "$2"
    ;;
  halt)
    [ $# -eq 2 ] || die "usage: $0 halt STATE"
    read_state "$2"
    pg_ctl_as_owner -m fast -w stop >/dev/null
    ;;
  resume)
    [ $# -eq 2 ] || die "usage: $0 resume STATE"
    read_state "$2"
    pg_ctl_as_owner -w -t 30 start >/dev/null
    ;;
  run)
    shift
    [ $# -ge 1 ] || die "usage: $0 run COMMAND..."
    state="$(mktemp /tmp/qlx-pg-state.XXXXXX)"
    trap 'stop_server "$state"' EXIT INT TERM
    start_server "$state"
    set -a
    # shellcheck disable=SC1090
    . "$state"
    set +a
    QLX_TEST_SERVER_STATE="$state" "$@"
    ;;
  *)
    die "usage: $0 start|stop|halt|resume STATE, or $0 run COMMAND..."
    ;;
esac
