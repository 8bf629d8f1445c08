#!/bin/sh
# Installs the built game into a temporary root, as `cmake --install` and
# the Debian package do, and checks that every file is in its place, that the
# desktop entry and the metainfo validate, and that the installed game finds
# its own content without options.
# usage: check_install.sh BUILD_DIR WORK_DIR
set -eu
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" || fail "cmake --install failed (see $work/install.log)"

app=org.paddlenova.PaddleNova
for f in bin/paddlenova \
  share/paddlenova/content/MapData/0001.json \
  share/paddlenova/content/lang/terms.json \
  share/applications/$app.desktop \
  share/metainfo/$app.metainfo.xml \
  share/icons/hicolor/scalable/apps/$app.svg \
  share/icons/hicolor/16x16/apps/$app.png \
  share/icons/hicolor/32x32/apps/$app.png \
  share/icons/hicolor/48x48/apps/$app.png \
  share/icons/hicolor/64x64/apps/$app.png \
  share/icons/hicolor/128x128/apps/$app.png \
  share/icons/hicolor/256x256/apps/$app.png \
  share/icons/hicolor/512x512/apps/$app.png \
  share/man/man6/paddlenova.6; do
  [ -s "$root/usr/$f" ] || fail "the installed tree has no /usr/$f"
done
[ -x "$root/usr/bin/paddlenova" ] || fail "/usr/bin/paddlenova is not executable"
# Nothing but the game: no test programs, tools or headers.
extra=$(find "$root/usr" -type f -not -path "*/share/paddlenova/content/*" | grep -v -e "/bin/paddlenova$" \
  -e "/applications/$app.desktop$" -e "/metainfo/$app.metainfo.xml$" -e "/apps/$app.svg$" \
  -e "/apps/$app.png$" -e "/man6/paddlenova.6$" || true)
[ -z "$extra" ] || fail "the installed tree holds more than the game: $extra"

desktop-file-validate "$root/usr/share/applications/$app.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app.metainfo.xml" >"$work/metainfo.log" 2>&1 ||
  { cat "$work/metainfo.log" >&2; fail "the metainfo does not validate"; }
man -l "$root/usr/share/man/man6/paddlenova.6" >/dev/null 2>&1 || groff -man -Tutf8 "$root/usr/share/man/man6/paddlenova.6" >/dev/null ||
  fail "the man page does not format"

# The installed game finds the installed content, not the source tree's.
out=$("$root/usr/bin/paddlenova" --check-stages 2>&1) || fail "the installed game's stage check failed: $out"
case $out in
  *"in $root/usr/share/paddlenova/content/MapData: no faults"*) ;;
  *) fail "the installed game did not read its installed content: $out" ;;
esac
out=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$root/usr/bin/paddlenova" --headless --stage 1 --seconds 1 \
  --data-dir "$work/data" 2>&1) || fail "the installed game did not play: $out"
echo "$out" | grep -q "^result scene=GameScene stage=1 " || fail "no result line from the installed game: $out"
echo "install: every file in place, the installed game plays from /usr/share/paddlenova/content"
