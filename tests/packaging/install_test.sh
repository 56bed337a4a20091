#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed programs with the source
# and build trees out of reach, so a program that still reads a file from them fails here.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD=$1 SOURCE=$2
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

PREFIX=$TMP/prefix
cmake --install "$BUILD" --prefix "$PREFIX" > "$TMP/install.log" || { cat "$TMP/install.log"; fail "cmake --install"; }

for f in bin/quenlow bin/quenlow-db bin/quenlow-server \
         share/applications/quenlow.desktop share/icons/hicolor/scalable/apps/quenlow.svg \
         share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/quenlow.png \
         share/doc/quenlow5-client/README.md share/doc/quenlow5-client/copyright \
         share/doc/quenlow5-client/docs/architecture.md share/doc/quenlow5-client/docs/screens/till.md \
         share/doc/quenlow5-server/README.md share/doc/quenlow5-server/copyright \
         share/doc/quenlow5-server/docs/server.md \
         share/doc/quenlow5-server/server.ini.example lib/systemd/system/quenlow-server.service; do
  [ -s "$PREFIX/$f" ] || fail "$f is not installed"
done
grep -qx "ExecStart=$PREFIX/bin/quenlow-server --config /etc/quenlow/server.ini" \
  "$PREFIX/lib/systemd/system/quenlow-server.service" || fail "the unit does not start the installed server"

# The stripped programs hold no path into the source or build tree.
for p in quenlow quenlow-db quenlow-server; do
  strip -o "$TMP/$p.stripped" "$PREFIX/bin/$p"
  ! grep -qaF "$SOURCE" "$TMP/$p.stripped" || fail "$p names the source tree"
  ! grep -qaF "$BUILD" "$TMP/$p.stripped" || fail "$p names the build tree"
done

# Runs the installed programs from an empty folder with a home of their own; where mount
# namespaces are allowed, the source and build trees are covered by empty folders as well.
cat > "$TMP/run.sh" <<'SH'
set -eu
if [ -n "${HIDE:-}" ]; then
  # A tree inside another is covered with it.
  for dir in $HIDE; do [ ! -d "$dir" ] || mount -t tmpfs none "$dir"; done
  [ -z "$(ls -A "$SOURCE_DIR")" ] || { echo "FAIL: the source tree is still visible" >&2; exit 1; }
fi
cd "$WORK"
"$PREFIX/bin/quenlow-db" create "$WORK/new.sqlite" > db.out 2>&1 || { cat db.out >&2; echo "FAIL: quenlow-db create" >&2; exit 1; }
"$PREFIX/bin/quenlow-db" query "$WORK/new.sqlite" "SELECT COUNT(*) AS n FROM options" > count.out 2>&1 \
  || { cat count.out >&2; echo "FAIL: quenlow-db query" >&2; exit 1; }
grep -qx '"1"' count.out || { cat count.out >&2; echo "FAIL: the new database has no options row" >&2; exit 1; }
"$PREFIX/bin/quenlow-server" --help > help.out || { echo "FAIL: quenlow-server --help" >&2; exit 1; }
grep -q '^Usage: quenlow-server --config FILE' help.out || { echo "FAIL: quenlow-server --help printed no usage" >&2; exit 1; }
SH
mkdir -p "$TMP/work" "$TMP/home"
export PREFIX WORK=$TMP/work SOURCE_DIR=$SOURCE HOME=$TMP/home XDG_CONFIG_HOME=$TMP/home/.config
# The first way of entering a mount namespace in which a tmpfs can be mounted.
mkdir -p "$TMP/probe"
hide=()
for way in "unshare --mount --propagation private" "unshare --map-root-user --mount --propagation private"; do
  if $way mount -t tmpfs none "$TMP/probe" 2>/dev/null; then read -ra hide <<< "$way"; break; fi
done
if [ ${#hide[@]} -gt 0 ]; then
  HIDE="$SOURCE $BUILD" "${hide[@]}" bash "$TMP/run.sh"
else
  echo "note: no mount namespace here; the trees stay visible, the path check above stands in"
  bash "$TMP/run.sh"
fi
echo "installed programs run from $PREFIX"
