#!/usr/bin/env bash
# Set-up, build, run and test on a Debian machine.
#   ./dev.sh run    install what is missing, build the three programs, start the client
#   ./dev.sh test   install what is missing, build, run every test on SQLite, then on PostgreSQL
#   ./dev.sh build  install what is missing and build only
#   ./dev.sh package  build, then make the Debian packages in build/packages/
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
JOBS=${JOBS:-$(nproc)}

log() { printf '== %s\n' "$*"; }

install_packages() {
  local missing=()
  while read -r line; do
    pkg=${line%%#*}; pkg=${pkg//[[:space:]]/}
    [ -n "$pkg" ] || continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done < "$ROOT/packages.txt"
  if [ ${#missing[@]} -gt 0 ]; then
    log "installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# Configures when needed, then builds the targets named (everything when none is named).
build() {
  install_packages
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    log "configuring in $BUILD_DIR"
    # ccache, where installed, keeps objects between build folders and clones.
    local launcher=()
    if command -v ccache >/dev/null 2>&1; then
      launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
  fi
  if [ $# -gt 0 ]; then
    log "building $* in $BUILD_DIR"
    cmake --build "$BUILD_DIR" -j "$JOBS" --target "$@"
  else
    log "building everything in $BUILD_DIR (programs, tests and benchmarks)"
    cmake --build "$BUILD_DIR" -j "$JOBS"
  fi
}

# What ./dev.sh run needs: the client, the application server and the database tool.
RUN_TARGETS=(quenlow quenlow-server quenlow-db)

run_ctest() {
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 300 "$@"
}

# The whole suite on SQLite, then again on PostgreSQL: on the cluster that QUENLOW_TEST_PGHOST,
# QUENLOW_TEST_PGPORT, QUENLOW_TEST_PGLOGIN and QUENLOW_TEST_PGPASSWORD name, else on a private
# one started here and stopped whatever the outcome. The worse of the two results is returned.
run_tests() {
  build
  export QT_QPA_PLATFORM=offscreen
  local rc_sqlite=0 rc_postgres=0
  log "running tests on SQLite"
  (unset QUENLOW_TEST_ENGINE; run_ctest "$@") || rc_sqlite=$?
  if [ -z "${QUENLOW_TEST_PGHOST:-}" ]; then
    PG_INFO=$(mktemp -u /tmp/quenlow-pgcluster.XXXXXX)
    trap '"$ROOT/tests/support/pgcluster.sh" stop "$PG_INFO"' EXIT
    log "starting a private PostgreSQL cluster"
    "$ROOT/tests/support/pgcluster.sh" start "$PG_INFO"
    QUENLOW_TEST_PGHOST=$(sed -n 's/^host=//p' "$PG_INFO")
    QUENLOW_TEST_PGPORT=$(sed -n 's/^port=//p' "$PG_INFO")
    QUENLOW_TEST_PGLOGIN=$(sed -n 's/^login=//p' "$PG_INFO")
    QUENLOW_TEST_PGPASSWORD=$(sed -n 's/^password=//p' "$PG_INFO")
    export QUENLOW_TEST_PGHOST QUENLOW_TEST_PGPORT QUENLOW_TEST_PGLOGIN QUENLOW_TEST_PGPASSWORD
  fi
  log "running tests on PostgreSQL at $QUENLOW_TEST_PGHOST:$QUENLOW_TEST_PGPORT"
  (export QUENLOW_TEST_ENGINE=postgres; run_ctest "$@") || rc_postgres=$?
  if [ -n "${PG_INFO:-}" ]; then
    "$ROOT/tests/support/pgcluster.sh" stop "$PG_INFO"
    trap - EXIT
  fi
  log "SQLite: $([ $rc_sqlite -eq 0 ] && echo passed || echo "failed ($rc_sqlite)"), PostgreSQL: $([ $rc_postgres -eq 0 ] && echo passed || echo "failed ($rc_postgres)")"
  [ $rc_sqlite -ne 0 ] && return $rc_sqlite
  return $rc_postgres
}

with_display() {
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    log "no display: running under Xvfb"
    exec xvfb-run -a -s "-screen 0 1600x1000x24" "$@"
  fi
  exec "$@"
}

run_client() {
  build "${RUN_TARGETS[@]}"
  # shellcheck source=tools/demo-env.sh
  . "$ROOT/tools/demo-env.sh"
  demo_prepare
  demo_start_server
  trap demo_stop_server EXIT
  local rc=0
  # A subshell, so that the client ends before the server is stopped.
  ( with_display "$BUILD_DIR/quenlow" "$@" ) || rc=$?
  demo_stop_server
  trap - EXIT
  return $rc
}

make_packages() {
  build
  log "making the Debian packages in $BUILD_DIR/packages"
  cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$BUILD_DIR/packages"
  ls "$BUILD_DIR"/packages/*.deb
}

cmd=${1:-}
[ $# -gt 0 ] && shift
case "$cmd" in
  run) run_client "$@" ;;
  test) run_tests "$@" ;;
  build) build ;;
  package) make_packages ;;
  *) echo "usage: $0 run|test|build|package" >&2; exit 2 ;;
esac
