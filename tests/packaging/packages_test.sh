#!/usr/bin/env bash
# Makes the two Debian packages from the existing build (no second build), checks their control
# data and contents, unpacks them and runs the unpacked quenlow-db; validates the desktop entry
# and, where systemd-analyze is present, the unit.
#   packages_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD=$1
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$BUILD/CPackConfig.cmake" -B "$TMP/out" > "$TMP/cpack.log" 2>&1 || { cat "$TMP/cpack.log"; fail "cpack"; }
client=$(ls "$TMP"/out/quenlow5-client_*.deb) || fail "no client package"
server=$(ls "$TMP"/out/quenlow5-server_*.deb) || fail "no server package"

for deb in "$client" "$server"; do
  dpkg-deb --info "$deb" > "$TMP/info"
  # The linked libraries became dependencies (C library, and Qt or libmicrohttpd).
  grep -E '^ Depends: .*libc6' "$TMP/info" > "$TMP/depends" || { cat "$TMP/info"; fail "$(basename "$deb") has no dependencies of its libraries"; }
  case $deb in
    "$client") grep -q 'libqt6widgets6' "$TMP/depends" || fail "the client does not depend on Qt Widgets"
               grep -q 'qt6-qpa-plugins' "$TMP/depends" || fail "the client does not depend on Qt's platform plugins"
               # The scanner library is opened at run time: recommended, never required.
               grep -qE '^ Recommends: .*libsane1' "$TMP/info" || { cat "$TMP/info"; fail "the client does not recommend libsane1"; }
               ! grep -q 'libsane' "$TMP/depends" || fail "the client depends on the scanner library" ;;
    "$server") grep -q 'libmicrohttpd' "$TMP/depends" || fail "the server does not depend on libmicrohttpd"
               grep -q 'adduser' "$TMP/depends" || fail "the server does not depend on adduser"
               ;;
  esac
done

dpkg-deb --contents "$client" | awk '{ print $NF }' | sort > "$TMP/client.list"
dpkg-deb --contents "$server" | awk '{ print $NF }' | sort > "$TMP/server.list"
for f in ./usr/bin/quenlow ./usr/bin/quenlow-db ./usr/share/applications/quenlow.desktop \
         ./usr/share/icons/hicolor/48x48/apps/quenlow.png ./usr/share/icons/hicolor/scalable/apps/quenlow.svg \
         ./usr/share/doc/quenlow5-client/copyright; do
  grep -qxF "$f" "$TMP/client.list" || fail "the client package lacks $f"
done
for f in ./usr/bin/quenlow-server ./usr/lib/systemd/system/quenlow-server.service \
         ./usr/share/doc/quenlow5-server/server.ini.example ./usr/share/doc/quenlow5-server/copyright; do
  grep -qxF "$f" "$TMP/server.list" || fail "the server package lacks $f"
done
! grep -qx './usr/bin/quenlow-server' "$TMP/client.list" || fail "the client package holds the server"
# Both packages install side by side: no file is in both.
shared=$(comm -12 <(grep -v '/$' "$TMP/client.list") <(grep -v '/$' "$TMP/server.list"))
[ -z "$shared" ] || fail "files in both packages: $shared"

dpkg-deb -x "$client" "$TMP/client"
dpkg-deb -x "$server" "$TMP/server"
"$TMP/client/usr/bin/quenlow-db" --help | grep -q '^Usage: quenlow-db' || fail "the unpacked quenlow-db --help"
"$TMP/server/usr/bin/quenlow-server" --help | grep -q '^Usage: quenlow-server' || fail "the unpacked quenlow-server --help"
grep -qx 'ExecStart=/usr/bin/quenlow-server --config /etc/quenlow/server.ini' \
  "$TMP/server/usr/lib/systemd/system/quenlow-server.service" || fail "the packaged unit does not start /usr/bin/quenlow-server"
dpkg-deb -e "$server" "$TMP/control"
[ -x "$TMP/control/postinst" ] && sh -n "$TMP/control/postinst" || fail "the server's postinst is missing or does not parse"

desktop-file-validate "$TMP/client/usr/share/applications/quenlow.desktop" || fail "desktop-file-validate"

if command -v systemd-analyze > /dev/null; then
  # A copy that starts the unpacked program, which the check requires to exist.
  sed "s|^ExecStart=/usr/bin/|ExecStart=$TMP/server/usr/bin/|" \
    "$TMP/server/usr/lib/systemd/system/quenlow-server.service" > "$TMP/quenlow-server.service"
  systemd-analyze verify "$TMP/quenlow-server.service" > "$TMP/verify.log" 2>&1 \
    || { cat "$TMP/verify.log"; fail "systemd-analyze verify"; }
  if [ -s "$TMP/verify.log" ]; then cat "$TMP/verify.log"; fail "systemd-analyze verify has remarks"; fi
else
  echo "note: systemd-analyze is not installed; the unit is not verified"
fi
echo "packages: $(basename "$client") $(basename "$server")"
