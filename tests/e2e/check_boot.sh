#!/bin/sh
# check_boot.sh PROGRAM CONTENT_DIR OUT_DIR
# Plays the game from its start scene, headless, as a player would: the boot
# gauge, the title, Play, the map's stage button and the loading picture.
# Keeps a screenshot of the gauge, the title and the loading picture in
# OUT_DIR and checks that each run ends where it should.
game=$1
content=$2
out=$3
rm -rf "$out"
mkdir -p "$out"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
run() { # NAME PATTERN ARGS...
  name=$1
  pattern=$2
  shift 2
  line=$("$game" --headless --content-dir "$content" --data-dir "$out/data-$name" "$@" 2>/dev/null | tail -n 1)
  echo "$name: $line"
  printf '%s\n' "$line" | grep -Eq -- "$pattern" || fail "$name ended as '$line', expected $pattern"
}
run gauge '^result scene=LoadScene ' --seconds 0.45 --screenshot "$out/boot_gauge.png"
run title '^result scene=MainScene stage=0 ' --seconds 4 --screenshot "$out/title.png"
run loading '^result scene=MainScene ' --autoplay --seed 3 --seconds 2.2 --screenshot "$out/loading_picture.png"
for shot in boot_gauge title loading_picture; do
  [ -s "$out/$shot.png" ] || fail "no screenshot $shot.png"
done
cmp -s "$out/boot_gauge.png" "$out/title.png" && fail "the gauge and the title look the same"
cmp -s "$out/title.png" "$out/loading_picture.png" && fail "the title and the loading picture look the same"
echo "boot screenshots in $out"
