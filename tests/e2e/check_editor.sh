#!/bin/sh
# check_editor.sh GAME CONTENT DATA
# The level editor end to end: the built-in player test-plays stage 12 in
# the editor to its clear and saves it into the data folder; the saved file
# equals the packaged one (nothing was changed); the game then plays the
# saved stage from that folder to its clear.
game=$1
content=$2
data=$3
rm -rf "$data"
out=$("$game" --headless --editor 12 --autoplay --seed 4 --seconds 600 --content-dir "$content" --data-dir "$data" 2>&1)
printf '%s\n' "$out"
if ! printf '%s\n' "$out" | grep -Eq "^result scene=PC_EditorScene stage=12 cleared=1 .* saved=$data/stages/0012\\.json$"; then
  echo "FAIL: the editor's test play did not clear and save stage 12" >&2
  exit 1
fi
if ! cmp "$data/stages/0012.json" "$content/MapData/0012.json"; then
  echo "FAIL: a stage loaded and saved without a change is not byte-identical" >&2
  exit 1
fi
out=$("$game" --headless --stage 12 --autoplay --seed 4 --seconds 900 --content-dir "$content" --data-dir "$data" 2>&1)
printf '%s\n' "$out"
if ! printf '%s\n' "$out" | grep -Eq "^result scene=GameScene stage=12 cleared=1 "; then
  echo "FAIL: the game did not clear the saved stage" >&2
  exit 1
fi
# It is the saved file that the game reads, not the packaged one: spoil it.
printf '{"StageNumber":12,' >"$data/stages/0012.json"
out=$("$game" --headless --stage 12 --seconds 2 --content-dir "$content" --data-dir "$data" 2>&1)
status=$?
printf '%s\n' "$out"
if [ "$status" -ne 1 ] || ! printf '%s\n' "$out" | grep -Eq "MapData/0012.*malformed"; then
  echo "FAIL: the game did not read the stage saved in the data folder" >&2
  exit 1
fi
