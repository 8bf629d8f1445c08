#!/bin/sh
# check_cloud.sh PROGRAM CONTENT_DIR OUT_DIR
# Progress moves between two installations through a shared cloud folder:
# the built-in player plays on the first, its progress is saved to the
# cloud slot, a second installation with a fresh data folder loads it and
# shows the same values; its map then shows the stars won. Screenshots stay
# in OUT_DIR.
game=$1
content=$2
out=$3
rm -rf "$out"
mkdir -p "$out"
first="$out/first"
second="$out/second"
cloud="$out/cloud"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
values() { # DATA: the stored values, without the two this device keeps
  "$game" --prefs-dump --data-dir "$1" | grep -v -e '^IsPush ' -e '^IsGpgsLogin ' | sed 's/ missing$/ ok/'
}

line=$("$game" --headless --content-dir "$content" --data-dir "$first" --player Nova --autoplay --seed 3 \
  --seconds 100 2>/dev/null | tail -n 1)
echo "first: $line"
printf '%s\n' "$line" | grep -Eq ' stages_cleared=([2-9]|[1-9][0-9]+)$' ||
  fail "the first installation ended as '$line': expected two stages cleared"

# The player signed in once: the save signs in again by itself.
"$game" --cloud-save --content-dir "$content" --data-dir "$first" --cloud-dir "$cloud" ||
  fail "the save failed"
[ -f "$cloud/SaveData.slot" ] || fail "no slot in the cloud folder"

# A fresh installation is not signed in: its load fails and changes nothing.
if "$game" --cloud-load --content-dir "$content" --data-dir "$second" --cloud-dir "$cloud" 2>/dev/null; then
  fail "a load without a signed-in player succeeded"
fi
"$game" --cloud-load --player Nova --content-dir "$content" --data-dir "$second" --cloud-dir "$cloud" ||
  fail "the load failed"

values "$first" >"$out/first.txt"
values "$second" >"$out/second.txt"
diff "$out/first.txt" "$out/second.txt" >"$out/diff.txt" || fail "the values differ: $(cat "$out/diff.txt")"
grep -q '^Star_Level2 [1-3] ok$' "$out/second.txt" || fail "the second installation has no stars of stage 2"
grep -Eq '^PresentLevel ([2-9]|[1-9][0-9]+) ok$' "$out/second.txt" || fail "the level did not come over"

# The second installation's map shows the progress (the player opens the next stage).
line=$("$game" --headless --content-dir "$content" --data-dir "$second" --autoplay --seed 3 --seconds 3 \
  --screenshot "$out/second_map.png" 2>/dev/null | tail -n 1)
printf '%s\n' "$line" | grep -q '^result scene=MainScene ' || fail "the second installation ended as '$line'"
echo "cloud: the progress of $first came over to $second"
