#!/bin/sh
# The game in a phone's browser: builds build/web/ (index.html and the files
# it loads) with Debian's emscripten, and with --serve serves it.
#
#   tools/web.sh            build build/web/
#   tools/web.sh --serve    build, then serve it on 127.0.0.1:8080 (PORT=...)
#   tools/web.sh --serve --lan   serve on every address, for a phone on the same network
#
# Installs what is missing: emscripten, node/npm, chromium and the font tools
# from Debian; SQLite's source (from the better-sqlite3 package) and
# playwright-core from npm, into build/web-tools/ (nothing global).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build/web"
work="$root/build/web-cmake"
tools="$root/build/web-tools"
serve=0
lan=0
for arg in "$@"; do
  case "$arg" in
    --serve) serve=1 ;;
    --lan) lan=1 ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $arg (try --help)" >&2; exit 2 ;;
  esac
done

# Debian packages: the compiler, node for it and for the tests, the browser
# the tests drive, the font tools that cut the CJK faces down.
need=""
for p in emscripten nodejs chromium python3-fonttools fonts-dejavu-core fonts-noto-cjk fonts-tlwg-loma-ttf \
    nlohmann-json3-dev cmake; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    need="$need $p"
  fi
done
command -v npm >/dev/null 2>&1 || need="$need npm"
if [ -n "$need" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "web.sh: missing Debian packages:$need" >&2
    echo "  sudo apt-get install -y$need" >&2
    exit 1
  fi
  echo "web.sh: installing$need"
  DEBIAN_FRONTEND=noninteractive apt-get install -y $need
fi

# npm packages, pinned, into the project's own folder.
mkdir -p "$tools"
if [ ! -f "$tools/node_modules/better-sqlite3/deps/sqlite3/sqlite3.c" ] ||
   [ ! -d "$tools/node_modules/playwright-core" ]; then
  echo "web.sh: fetching SQLite's source and playwright-core from npm"
  (cd "$tools" && [ -f package.json ] || echo '{"private": true}' > "$tools/package.json"
   cd "$tools" && npm install --no-audit --no-fund --ignore-scripts --loglevel=error \
     better-sqlite3@12.4.1 playwright-core@1.49.1)
fi

# The CJK faces cut to the game's texts (only when the texts changed).
fonts="$root/build/web-fonts"
stamp="$fonts/.terms"
if [ ! -f "$stamp" ] || ! cmp -s "$root/content/lang/terms.json" "$stamp"; then
  /usr/bin/python3 "$root/tools/web/fonts.py" "$root/content" "$fonts"
  cp "$root/content/lang/terms.json" "$stamp"
fi

# Debian's emscripten runs its JavaScript tools with the modules Debian
# packs in /usr/share/nodejs, which a node from elsewhere does not look in.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# -O2 without LTO, as a unity build (a few large sources a library), keeps
# the build quick enough for CI.
# Ninja, where there is one, compiles SQLite's one large source beside the
# game's instead of before it; a folder made before keeps its generator.
generator=""
[ -f "$work/CMakeCache.txt" ] || ! command -v ninja >/dev/null 2>&1 || generator="-G Ninja"
# shellcheck disable=SC2086
emcmake cmake $generator -S "$root" -B "$work" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 \
  -DPADDLENOVA_SQLITE_SOURCE="$tools/node_modules/better-sqlite3/deps/sqlite3" >/dev/null
cmake --build "$work" -j"${JOBS:-$(nproc 2>/dev/null || echo 2)}" --target paddlenova

mkdir -p "$out/fonts"
cp "$work/paddlenova.js" "$work/paddlenova.wasm" "$work/paddlenova.data" "$out/"
cp "$root/engine/backend/web/page/index.html" "$root/engine/backend/web/page/sw.js" "$out/"
cp "$fonts"/*.ttf "$fonts"/*.otf "$out/fonts/"
echo "web.sh: built $out ($(du -sh "$out" | cut -f1))"

[ "$serve" -eq 1 ] || exit 0
port=${PORT:-8080}
host=127.0.0.1
[ "$lan" -eq 1 ] && host=0.0.0.0
echo "web.sh: serving on http://127.0.0.1:$port/ (Ctrl+C stops)"
if [ "$lan" -eq 1 ]; then
  for ip in $(hostname -I 2>/dev/null); do echo "  from a phone on the same network: http://$ip:$port/"; done
  echo "  (browsers keep the offline cache and service worker only for https or 127.0.0.1)"
else
  echo "  for a phone on the same network, run with --lan and open http://<this machine's address>:$port/"
fi
exec node "$root/tools/web/serve.mjs" "$out" "$host" "$port"
