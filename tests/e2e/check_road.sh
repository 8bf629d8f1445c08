#!/bin/sh
# check_road.sh PROGRAM CONTENT_DIR OUT_DIR
# The whole road, headless, played by the built-in player from the start
# scene: title, map, stage-info popup, Start, the stage, the clear popup,
# Next and on. Then the same player data again: the map shows the stars
# won and opens at the next stage. Screenshots of the road stay in OUT_DIR.
game=$1
content=$2
out=$3
rm -rf "$out"
mkdir -p "$out"
data="$out/data"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
play() { # SECONDS DATA SCREENSHOT
  "$game" --headless --content-dir "$content" --data-dir "$2" --autoplay --seed 3 --seconds "$1" \
    --screenshot "$3" 2>/dev/null | tail -n 1
}

line=$(play 120 "$data" "$out/road.png")
echo "road: $line"
printf '%s\n' "$line" | grep -Eq ' stages_played=([2-9]|[1-9][0-9]+) stages_cleared=[1-9][0-9]*$' ||
  fail "the road ended as '$line': expected at least two stages played and one cleared"
played=$(printf '%s\n' "$line" | sed 's/.* stages_played=\([0-9]*\).*/\1/')
cleared=$(printf '%s\n' "$line" | sed 's/.* stages_cleared=\([0-9]*\)$/\1/')
[ "$cleared" -le "$played" ] || fail "more stages cleared ($cleared) than played ($played)"

dump=$("$game" --prefs-dump --data-dir "$data")
printf '%s\n' "$dump" | grep -Eq '^Star_Level1 [1-3] ok$' || fail "stage 1 has no stars stored: $dump"
level=$(printf '%s\n' "$dump" | sed -n 's/^PresentLevel \([0-9]*\) ok$/\1/p')
[ "$level" = "$cleared" ] || fail "PresentLevel is '$level' after $cleared stages cleared in order"

# Back on the map with that progress: a look at it, then the next stage's popup.
cp -r "$data" "$out/data-map"
line=$(play 1.8 "$out/data-map" "$out/map_with_stars.png")
printf '%s\n' "$line" | grep -q '^result scene=MainScene ' || fail "the second run did not reach the map: $line"
cp -r "$data" "$out/data-info"
line=$(play 2.6 "$out/data-info" "$out/stage_info_next.png")
printf '%s\n' "$line" | grep -q '^result scene=MainScene ' || fail "the second run left the map: $line"
# Played on, the second run starts the stage after the last one cleared.
cp -r "$data" "$out/data-next"
line=$(play 6 "$out/data-next" "$out/next_stage.png")
printf '%s\n' "$line" | grep -q "^result scene=GameScene stage=$((cleared + 1)) " ||
  fail "the map did not lead to stage $((cleared + 1)): $line"
for shot in road map_with_stars stage_info_next next_stage; do
  [ -s "$out/$shot.png" ] || fail "no screenshot $shot.png"
done
echo "road screenshots in $out"
