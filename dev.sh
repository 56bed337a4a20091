#!/usr/bin/env bash
# Set-up, build, run and test on a Debian machine.
#   ./dev.sh run    install what is missing, build, start the client
#   ./dev.sh test   install what is missing, build, run every test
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

build() {
  install_packages
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    log "configuring in $BUILD_DIR"
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  log "building"
  cmake --build "$BUILD_DIR" -j "$JOBS"
}

run_tests() {
  build
  log "running tests"
  export QT_QPA_PLATFORM=offscreen
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 300 "$@"
}

with_display() {
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    log "no display: running under Xvfb"
    exec xvfb-run -a -s "-screen 0 1600x1000x24" "$@"
  fi
  exec "$@"
}

run_client() {
  build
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
