#!/bin/sh
# Builds the store-and-sound page with emscripten and runs check.js on it in
# headless Chromium. Usage: run.sh <work folder>
# playwright-core is installed into the work folder when missing (npm); no
# browser is downloaded: the Debian chromium is used.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
work=${1:?usage: run.sh <work folder>}
mkdir -p "$work/obj" "$work/include" "$work/page"
work=$(cd "$work" && pwd)

# Debian's emscripten finds its acorn among Debian's node modules.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
EMXX=${EMXX:-em++}
CHROMIUM=${CHROMIUM:-$(command -v chromium || command -v chromium-browser)}
PLAYWRIGHT_CORE_VERSION=1.66.1

# nlohmann-json alone from the system headers, not the rest of /usr/include.
ln -sfn /usr/include/nlohmann "$work/include/nlohmann"

flags="-std=c++20 -O2 -Wall -Wextra -Werror -I$root -isystem $work/include"
sources="engine/prefs/PreferenceTable.cpp
engine/prefs/PreferenceCalls.cpp
engine/prefs/web/WebStore.cpp
engine/prefs/web/WebPreferenceStore.cpp
engine/util/Log.cpp
engine/backend/web/audio/WavDecoder.cpp
engine/backend/web/audio/WebAudioBackend.cpp
engine/backend/web/audio/WebAudioPage.cpp
tests/web/pieces/WebPiecesHarness.cpp"

objects=""
for s in $sources; do
  objects="$objects $work/obj/$(echo "$s" | tr / _).o"
done
# Four at a time: the machine is shared.
for s in $sources; do
  echo "$root/$s" "$work/obj/$(echo "$s" | tr / _).o"
done | EMXX="$EMXX" FLAGS="$flags" xargs -P4 -n2 sh -c 'exec $EMXX $FLAGS -c "$0" -o "$1"'

# shellcheck disable=SC2086
$EMXX $objects -o "$work/page/harness.js" -O2 \
  --js-library "$root/engine/prefs/web/preferences.js" \
  --js-library "$root/engine/backend/web/audio/web_audio.js" \
  -sEXPORTED_FUNCTIONS=_main,_harness_run -sEXPORTED_RUNTIME_METHODS=ccall -sALLOW_MEMORY_GROWTH=1 \
  --embed-file "$root/content/sound/Barricade.wav@/content/sound/Barricade.wav" \
  --embed-file "$root/content/sound/FailPopup.wav@/content/sound/FailPopup.wav"
cp "$here/harness.html" "$work/page/"

if [ ! -f "$work/node/node_modules/playwright-core/package.json" ]; then
  npm install --prefix "$work/node" --no-save --no-audit --no-fund --loglevel=error \
    "playwright-core@$PLAYWRIGHT_CORE_VERSION" >/dev/null
fi
NODE_PATH="$work/node/node_modules" CHROMIUM="$CHROMIUM" node "$here/check.js" "$work/page"
