#!/bin/sh
# Runs every fuzz target of a build made with -DPADDLENOVA_FUZZ=ON over its
# seed corpus (tests/fuzz/corpus/<target>).
#   tests/fuzz/run.sh BUILD           a short fixed number of runs of each (CI)
#   tests/fuzz/run.sh BUILD SECONDS   each target for SECONDS, one after another
# A short run starts from the seeds alone and leaves nothing behind. A timed
# run keeps what it finds in BUILD/fuzz-corpus/<target> for the next one.
# Inputs that crash are written to BUILD/fuzz-crashes/; the run stops there.
set -eu
if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD [SECONDS]" >&2
  exit 2
fi
build=$1
seconds=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$build/fuzz-crashes"

# Target and its number of runs in a short run: the play target plays whole
# seconds of a stage per input and the store writes a file, the others take
# well under a millisecond. All of it is some seconds of CPU.
for entry in StageReader:20000 StageValidator:20000 CloudRecord:10000 TermTable:20000 StoreFile:100 StagePlay:40; do
  target=${entry%%:*}
  runs=${entry#*:}
  program="$build/tests/fuzz/fuzz_$target"
  if [ ! -x "$program" ]; then
    echo "no $program: build it with -DPADDLENOVA_FUZZ=ON (target fuzz_targets)" >&2
    exit 1
  fi
  if [ -n "$seconds" ]; then
    corpus="$build/fuzz-corpus/$target"
    mkdir -p "$corpus"
    limit="-max_total_time=$seconds"
  else
    corpus=$(mktemp -d)
    limit="-runs=$runs -seed=1"
  fi
  echo "fuzz_$target: $limit"
  # shellcheck disable=SC2086
  if ! "$program" $limit -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$build/fuzz-crashes/$target-" "$corpus" "$here/corpus/$target" \
      >"$build/fuzz-crashes/$target.log" 2>&1; then
    tail -n 40 "$build/fuzz-crashes/$target.log" >&2
    echo "fuzz_$target found a fault; the input is in $build/fuzz-crashes/" >&2
    [ -n "$seconds" ] || rm -rf "$corpus"
    exit 1
  fi
  grep -E "^stat::number_of_executed_units|^Done" "$build/fuzz-crashes/$target.log" || true
  [ -n "$seconds" ] || rm -rf "$corpus"
done
