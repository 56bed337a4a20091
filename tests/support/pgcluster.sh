#!/usr/bin/env bash
# A private PostgreSQL cluster for one test run, thrown away afterwards.
#   pgcluster.sh start INFO_FILE   initdb + start on 127.0.0.1 at a free port; writes the
#                                  cluster's host, port, login and password into INFO_FILE
#   pgcluster.sh stop INFO_FILE    stops the cluster and removes its folder and INFO_FILE
#   pgcluster.sh fixture-start|fixture-stop INFO_FILE
#                                  the test run's fixture: start or stop only when the tests run
#                                  on PostgreSQL (QUENLOW_TEST_ENGINE=postgres) and no cluster is
#                                  named (QUENLOW_TEST_PGHOST and the others)
# Run as root (CI), the cluster belongs to the postgres user (PostgreSQL refuses root).
# For speed the cluster runs with fsync, synchronous_commit and full_page_writes off: it survives
# no power cut, and the tests prove nothing of the server's own durability (a production server
# keeps all three on).
set -euo pipefail
BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}
cmd=${1:-}
info=${2:-}
[ -n "$cmd" ] && [ -n "$info" ] || { echo "usage: $0 start|stop|fixture-start|fixture-stop INFO_FILE" >&2; exit 2; }

case "$cmd" in
  fixture-start|fixture-stop)
    if [ "${QUENLOW_TEST_ENGINE:-}" != postgres ]; then exit 0; fi
    if [ -n "${QUENLOW_TEST_PGHOST:-}" ]; then
      echo "using the cluster at ${QUENLOW_TEST_PGHOST}:${QUENLOW_TEST_PGPORT:-}"
      exit 0
    fi
    cmd=${cmd#fixture-}
    ;;
esac

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

read_info() { sed -n "s/^$1=//p" "$info"; }

stop_cluster() {
  [ -f "$info" ] || return 0
  local dir
  dir=$(read_info folder)
  if [ -n "$dir" ] && [ -d "$dir/data" ]; then
    as_owner "$BIN/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  [ -n "$dir" ] && rm -rf "$dir"
  rm -f "$info"
}

free_port() {
  python3 - <<'EOF' 2>/dev/null || echo $((20000 + RANDOM % 20000))
import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])
EOF
}

case "$cmd" in
  start)
    stop_cluster
    [ -x "$BIN/initdb" ] || { echo "PostgreSQL 15 is not installed ($BIN/initdb)" >&2; exit 1; }
    dir=$(mktemp -d /tmp/quenlow-pg.XXXXXX)
    chmod 755 "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
    password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
    login=quenlow_test
    (umask 077; printf '%s\n' "$password" > "$dir/pw")
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir/pw"
    as_owner "$BIN/initdb" -D "$dir/data" -U "$login" --pwfile="$dir/pw" -A scram-sha-256 -E UTF8 \
      --locale=C.UTF-8 --no-sync >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; rm -rf "$dir"; exit 1; }
    rm -f "$dir/pw"
    started=0
    for attempt in 1 2 3 4 5; do
      port=$(free_port)
      if as_owner "$BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 120 \
          -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
          start >/dev/null 2>&1; then
        started=1
        break
      fi
    done
    if [ "$started" -ne 1 ]; then cat "$dir/server.log" >&2; rm -rf "$dir"; exit 1; fi
    (umask 077; printf 'host=127.0.0.1\nport=%s\nlogin=%s\npassword=%s\nfolder=%s\n' \
      "$port" "$login" "$password" "$dir" > "$info")
    chmod 600 "$info"
    ;;
  stop)
    stop_cluster
    ;;
  *)
    echo "usage: $0 start|stop|fixture-start|fixture-stop INFO_FILE" >&2
    exit 2
    ;;
esac
