#!/bin/sh
# Installs the Debian packages the game, its tests, its benchmarks and its
# fuzz targets (clang with libFuzzer) need, and lld and ninja, which CI
# links and builds with; the windowed tests run the game under a virtual X
# server with a window manager (xvfb, openbox, x11-utils),
# the install check validates the desktop entry and the metainfo
# (desktop-file-utils, appstream); the browser build compiles with
# emscripten, cuts its web fonts with fonttools and is tested in chromium.
# Only what is missing is installed; without root it prints the command to run.
set -eu

PACKAGES="build-essential cmake ninja-build pkg-config git
libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
nlohmann-json3-dev libsqlite3-dev libssl-dev
libgtest-dev libgmock-dev libbenchmark-dev
clang libclang-rt-dev lld
fonts-dejavu-core fonts-noto-cjk fonts-tlwg-loma-ttf
xvfb openbox x11-utils
desktop-file-utils appstream
emscripten chromium python3-fonttools"

# >>> the browser build's store and sound tests (tests/web): emscripten,
# headless Chromium, and node with npm for playwright-core.
PACKAGES="$PACKAGES emscripten chromium nodejs"
# Some builds of nodejs bring npm along; Debian's npm only when none did.
command -v npm >/dev/null 2>&1 || PACKAGES="$PACKAGES npm"
# <<< the browser build's store and sound tests

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Paddle Nova needs these Debian packages, which are not installed:" >&2
  echo "  $missing" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get install -y$missing" >&2
  echo "then run this command again." >&2
  exit 1
fi

echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086
apt-get install -y -qq --no-install-recommends $missing
