# Sourced by ./dev.sh run: the demo databases, a quenlow-server on loopback for them, and a
# "Default" connection profile pointed at it. Needs ROOT and BUILD_DIR; defines
# demo_prepare, demo_start_server and demo_stop_server.
#
#   QUENLOW_DEMO_DIR   where the demo lives (default ~/.local/share/quenlow-demo)
#   QUENLOW_DEMO_PORT  the port to listen on (default: the stored profile's port, else the
#                      first free port from 21400)

DEMO_DIR=${QUENLOW_DEMO_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/quenlow-demo}
DEMO_SETTINGS_FILE="${XDG_CONFIG_HOME:-$HOME/.config}/Ardmere IT/Quenlow 5.ini"
DEMO_SERVER_PID=

demo_port_in_use() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# The value of a [General] entry of the per-computer settings file, without its type tag.
demo_stored_value() {
  [ -f "$DEMO_SETTINGS_FILE" ] || return 0
  awk -v key="$1" '
    /^\[/ { general = ($0 == "[General]"); next }
    general { i = index($0, "="); if (i > 0 && substr($0, 1, i - 1) == key) { v = substr($0, i + 1); sub(/^[a-z]+:/, "", v); print v; exit } }
  ' "$DEMO_SETTINGS_FILE"
}

# Writes the "Default" profile into the settings file's [General] group, in the settings
# store's typed form, keeping everything else in the file.
demo_write_profile() {
  local port=$1 tmp
  mkdir -p "$(dirname "$DEMO_SETTINGS_FILE")"
  tmp=$(mktemp)
  {
    echo "connectionsCount=dword:1"
    echo "currentConnectionIndex=dword:0"
    echo "connectionFriendlyName0=sz:Default"
    echo "connectionServerName0=sz:127.0.0.1"
    echo "connectionServerPort0=dword:$port"
    # The demo workstation works for the demo organisation's main site.
    echo "connectionLocationId0=dword:1"
    echo "connectionCachedLocationName0=sz:Main site"
    echo "connectionItemLabelTemplateId0=dword:-1"
    echo "connectionCachedItemLabelTemplateName0=sz:Follow server default"
    echo "connectionSoldLabelTemplateId0=dword:-1"
    echo "connectionCachedSoldLabelTemplateName0=sz:Follow server default"
  } > "$tmp.profile"
  if [ -f "$DEMO_SETTINGS_FILE" ] && grep -qx '\[General\]' "$DEMO_SETTINGS_FILE"; then
    awk -v pf="$tmp.profile" '{ print } $0 == "[General]" { while ((getline l < pf) > 0) print l }' \
      "$DEMO_SETTINGS_FILE" > "$tmp"
  else
    { echo "[General]"; cat "$tmp.profile"; echo; [ -f "$DEMO_SETTINGS_FILE" ] && cat "$DEMO_SETTINGS_FILE"; } > "$tmp"
  fi
  mv "$tmp" "$DEMO_SETTINGS_FILE"
  rm -f "$tmp.profile"
}

demo_prepare() {
  local db_tool="$BUILD_DIR/quenlow-db"
  mkdir -p "$DEMO_DIR/storage" "$DEMO_DIR/scripts" "$DEMO_DIR/queries"
  # The files of the demo documents (database/seed/demo_vanrounds_documents.sql); files already there stay.
  cp -Rn "$ROOT/tools/demo-storage/." "$DEMO_DIR/storage/"
  # The demo's scripts (tools/demo-scripts); scripts already there, changed or not, stay.
  cp -n "$ROOT/tools/demo-scripts/"*.lua "$DEMO_DIR/scripts/"
  # A sample query for the Item Data Exporter's Load Query.
  [ -f "$DEMO_DIR/queries/June donations.ini" ] ||
    cp "$ROOT/database/seed/demo_query_june_donations.ini" "$DEMO_DIR/queries/June donations.ini"
  if [ ! -f "$DEMO_DIR/main.sqlite" ]; then
    log "making the demo database in $DEMO_DIR"
    "$db_tool" demo "$DEMO_DIR/main.sqlite"
  fi
  if [ ! -f "$DEMO_DIR/paf.sqlite" ]; then
    log "making the demo postcode database in $DEMO_DIR"
    "$db_tool" create-paf "$DEMO_DIR/paf.sqlite"
  fi

  local stored_count stored_host stored_port
  stored_count=$(demo_stored_value connectionsCount)
  stored_host=$(demo_stored_value connectionServerName0)
  stored_port=$(demo_stored_value connectionServerPort0)
  DEMO_PORT=${QUENLOW_DEMO_PORT:-}
  if [ -z "$DEMO_PORT" ] && [ "${stored_count:-0}" -ge 1 ] 2>/dev/null &&
     { [ "$stored_host" = 127.0.0.1 ] || [ "$stored_host" = localhost ]; } &&
     [ "${stored_port:-0}" -gt 1024 ] 2>/dev/null; then
    DEMO_PORT=$stored_port
  fi
  if [ -z "$DEMO_PORT" ]; then
    DEMO_PORT=21400
    while demo_port_in_use "$DEMO_PORT"; do DEMO_PORT=$((DEMO_PORT + 1)); done
  fi
  if demo_port_in_use "$DEMO_PORT"; then
    echo "dev.sh: port $DEMO_PORT is in use; set QUENLOW_DEMO_PORT to another port" >&2
    return 1
  fi

  cat > "$DEMO_DIR/server.ini" <<INI
; Written by ./dev.sh run for the demo; rewritten at every run.
[Server]
ListenAddress=127.0.0.1
Port=$DEMO_PORT
StorageFolder=$DEMO_DIR/storage
ScriptsFolder=$DEMO_DIR/scripts
ActivityLog=$DEMO_DIR/activity.sqlite

[MainDatabase]
Server=localhost
Instance=SQLITE
Database=$DEMO_DIR/main.sqlite

[PostcodeDatabase]
Enabled=true
Server=localhost
Instance=SQLITE
Database=$DEMO_DIR/paf.sqlite
INI

  if [ "${stored_count:-0}" -ge 1 ] 2>/dev/null; then
    if [ "$stored_port" != "$DEMO_PORT" ] || { [ "$stored_host" != 127.0.0.1 ] && [ "$stored_host" != localhost ]; }; then
      log "the stored connection profile points at ${stored_host:-?}:${stored_port:-?}; the demo server listens on 127.0.0.1:$DEMO_PORT"
    fi
  else
    log "writing the Default connection profile (127.0.0.1:$DEMO_PORT)"
    demo_write_profile "$DEMO_PORT"
  fi
}

demo_start_server() {
  log "starting quenlow-server on 127.0.0.1:$DEMO_PORT (log: $DEMO_DIR/server.log)"
  "$BUILD_DIR/quenlow-server" --config "$DEMO_DIR/server.ini" > "$DEMO_DIR/server.log" 2>&1 &
  DEMO_SERVER_PID=$!
  local i
  for i in $(seq 1 100); do
    if ! kill -0 "$DEMO_SERVER_PID" 2>/dev/null; then
      cat "$DEMO_DIR/server.log" >&2
      DEMO_SERVER_PID=
      echo "dev.sh: quenlow-server did not start" >&2
      return 1
    fi
    demo_port_in_use "$DEMO_PORT" && return 0
    sleep 0.1
  done
  echo "dev.sh: quenlow-server does not answer on port $DEMO_PORT" >&2
  demo_stop_server
  return 1
}

demo_stop_server() {
  if [ -n "$DEMO_SERVER_PID" ]; then
    kill "$DEMO_SERVER_PID" 2>/dev/null || true
    wait "$DEMO_SERVER_PID" 2>/dev/null || true
    DEMO_SERVER_PID=
  fi
}
