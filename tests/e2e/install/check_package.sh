#!/bin/sh
# Builds the Debian package with CPack and checks what apt would see: its
# name, its declared dependencies and its files; then unpacks it into a
# temporary root and runs the game from there.
# usage: check_package.sh BUILD_DIR WORK_DIR
set -eu
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { tail -20 "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb=$(ls "$work"/out/paddlenova_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "cpack made no paddlenova_*.deb"

info=$(dpkg-deb -f "$deb" Package Depends Section)
echo "$info" | grep -q "^Package: paddlenova$" || fail "the package is not named paddlenova: $info"
for dep in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0 fonts-dejavu-core; do
  echo "$info" | grep -q "$dep" || fail "the package does not depend on $dep: $info"
done
files=$(dpkg-deb -c "$deb")
for f in ./usr/bin/paddlenova ./usr/share/applications/org.paddlenova.PaddleNova.desktop \
  ./usr/share/paddlenova/content/MapData/0500.json ./usr/share/man/man6/paddlenova.6; do
  echo "$files" | grep -q " $f\$" || fail "the package has no $f"
done

dpkg-deb -x "$deb" "$work/root"
out=$("$work/root/usr/bin/paddlenova" --version 2>&1) || fail "the packaged game's --version failed: $out"
echo "$out" | grep -q "^paddlenova [0-9]" || fail "unexpected --version: $out"
echo "package: $(basename "$deb"), $(echo "$info" | grep ^Depends)"
