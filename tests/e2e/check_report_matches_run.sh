#!/bin/sh
# check_report_matches_run.sh GAME CONTENT STAGE BASE SCRATCH
# The clear report plays a stage as a run of its own would: the report's
# line for STAGE (seed BASE + STAGE) and a separate headless run of that
# stage with that seed give the same time, stars, score and lives lost.
game=$1
content=$2
stage=$3
base=$4
scratch=$5
rm -rf "$scratch"
line=$("$game" --clear-report --report-stages "$stage" --seed "$base" --seconds 600 --content-dir "$content" 2>/dev/null |
  grep "^stage=$stage ") || { echo "FAIL: no report line for stage $stage" >&2; exit 1; }
echo "$line"
seed=$(echo "$line" | sed -n 's/.* seed=\([0-9]*\)$/\1/p')
run=$("$game" --headless --stage "$stage" --autoplay --seed "$seed" --seconds 600 --content-dir "$content" \
  --data-dir "$scratch" 2>/dev/null | grep '^result ') || { echo "FAIL: the run printed no result" >&2; exit 1; }
echo "$run"
value() { echo "$2" | sed -n "s/.* $1=\([0-9.]*\).*/\1/p"; }
for pair in "time time" "stars stars" "score score" "lives_lost balls_lost"; do
  set -- $pair
  a=$(value "$1" "$line")
  b=$(value "$2" "$run")
  if [ -z "$a" ] || [ "$a" != "$b" ]; then
    echo "FAIL: $1 is '$a' in the report but $2 is '$b' in the run" >&2
    exit 1
  fi
done
