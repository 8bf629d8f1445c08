#!/bin/sh
# check_stages_reproduce.sh STAGEGEN COMMITTED SCRATCH
# Makes the stage files again into SCRATCH and passes when they are the
# committed ones, byte for byte.
gen=$1
committed=$2
scratch=$3
rm -rf "$scratch"
"$gen" --out "$scratch" || { echo "FAIL: the generator stopped" >&2; exit 1; }
if ! diff -rq "$committed" "$scratch"; then
  echo "FAIL: the committed stage files differ from what the plan makes; run stagegen --out content/MapData" >&2
  exit 1
fi
echo "the committed stage files are what the plan makes"
