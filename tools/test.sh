#!/bin/sh
# Installs what is missing, builds everything with warnings as errors and
# runs every test: once in a normal build, once under AddressSanitizer and
# UndefinedBehaviorSanitizer; builds the browser page and runs its phone
# test in headless Chromium; builds the fuzz targets with clang and runs
# each briefly over its seeds.
set -eu
cd "$(dirname "$0")/.."
tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
started=$(date +%s)
took() { echo "test.sh: $1 after $(($(date +%s) - started)) s"; }

# Built to be checked, not debugged: each library and test program compiles
# as a few large sources (a unity build; names in anonymous namespaces must
# differ within a target), with line tables only, which is what the
# sanitizers' reports and backtraces need, and links with lld. The tests'
# common headers are precompiled once a build.
fast="-DPADDLENOVA_WERROR=ON -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16"
lld="-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld"
pch="-DPADDLENOVA_TEST_PCH=ON"
# A new build folder is made for Ninja, which keeps the cores busier than
# make and costs less itself; a folder made before keeps its generator.
generator() { [ -f "$1/CMakeCache.txt" ] || ! command -v ninja >/dev/null 2>&1 || echo "-G Ninja"; }

# Jobs that mostly wait (on the network, on one thread, on a page in real
# time) run beside the builds: each in a session of its own with its output
# in build/NAME.log, which `join` prints, stopping here if the job failed.
mkdir -p build
side_jobs=""
side() {
  name=$1
  shift
  setsid "$@" >"build/$name.log" 2>&1 &
  eval "side_$name=$!"
  side_jobs="$side_jobs $name"
}
join() {
  eval "pid=\${side_$1}"
  eval "side_$1="
  status=0
  wait "$pid" || status=$?
  cat "build/$1.log"
  if [ "$status" -ne 0 ]; then
    echo "test.sh: $1 failed (its output is above)" >&2
    exit 1
  fi
  took "$1"
}
stop_side_jobs() {
  for name in $side_jobs; do
    eval "pid=\${side_$name:-}"
    [ -z "$pid" ] || kill -- "-$pid" 2>/dev/null || true
  done
}
trap stop_side_jobs EXIT
# A job's own session is out of reach of a signal to ours: stopping this
# script stops them too.
trap 'exit 1' HUP INT TERM

# The browser page, one job at a time: much of it is one thread anyway
# (fetching, cutting the fonts, SQLite's single source, the link).
side web env JOBS=1 tools/web.sh

# shellcheck disable=SC2046,SC2086
cmake $(generator build/ci) -S . -B build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo $fast "$lld" $pch \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DPADDLENOVA_TEST_OPTIONS=-O0
cmake --build build/ci -j"$jobs"
took "RelWithDebInfo build"
# The page's phone test runs once the page is built (below).
ctest --test-dir build/ci --output-on-failure -j"$jobs" -E '^web\.phone$'
took "RelWithDebInfo tests"

join web
# It mostly waits on the page, some seconds at a time: beside the builds.
side phone ctest --test-dir build/ci -R '^web\.' --output-on-failure

# The fuzz targets run a fixed number of inputs each, so unoptimised code
# does the same checks, and builds in well under half the time.
# shellcheck disable=SC2046,SC2086
CC=clang CXX=clang++ cmake $(generator build/fuzz) -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo $fast "$lld" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g1 -DNDEBUG" -DPADDLENOVA_FUZZ=ON -DPADDLENOVA_TESTS=OFF -DPADDLENOVA_BENCH=OFF
cmake --build build/fuzz -j"$jobs" --target fuzz_targets
took "fuzz build"
# One target at a time, on one thread: beside the sanitizer build.
side fuzz tests/fuzz/run.sh build/fuzz

# Clang compiles unoptimised code under both sanitizers in under half of
# GCC's time. The programs are linked at a fixed address, or each of the
# thousand test processes would first relocate the pointers of the
# sanitizers' tables in its binary (nearly a million in the largest).
# shellcheck disable=SC2046,SC2086
CC=clang CXX=clang++ cmake $(generator build/sanitize) -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug $fast $pch \
  -DCMAKE_EXE_LINKER_FLAGS="-fuse-ld=lld -no-pie" -DCMAKE_CXX_FLAGS_DEBUG="-g1" \
  -DPADDLENOVA_SANITIZE=ON -DPADDLENOVA_BENCH=OFF
cmake --build build/sanitize -j"$jobs"
took "sanitizer build"

join phone
join fuzz
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j"$jobs"
took "sanitizer tests"
