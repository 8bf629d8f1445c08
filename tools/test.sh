#!/bin/sh
# Installs what is missing, builds everything with warnings as errors and
# runs every test: once in a normal build, once under AddressSanitizer and
# UndefinedBehaviorSanitizer; then builds the fuzz targets with clang and
# runs each briefly over its seeds.
set -eu
cd "$(dirname "$0")/.."
tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

# Built to be checked, not debugged: each library and test program compiles
# as a few large sources (a unity build; names in anonymous namespaces must
# differ within a target), with line tables only, which is what the
# sanitizers' reports and backtraces need, and links with lld. The tests'
# common headers are precompiled once a build.
fast="-DPADDLENOVA_WERROR=ON -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld"
pch="-DPADDLENOVA_TEST_PCH=ON"
lines="-O2 -g1 -DNDEBUG"

# shellcheck disable=SC2086
cmake -S . -B build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo $fast $pch -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$lines" \
  -DPADDLENOVA_TEST_OPTIONS=-O0
cmake --build build/ci -j"$jobs"
ctest --test-dir build/ci --output-on-failure -j"$jobs"
# The browser build and its phone test in headless Chromium.
tests/web/run.sh build/ci

# shellcheck disable=SC2086
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug $fast $pch -DCMAKE_CXX_FLAGS_DEBUG="-g1" \
  -DPADDLENOVA_SANITIZE=ON -DPADDLENOVA_BENCH=OFF
cmake --build build/sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

# shellcheck disable=SC2086
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo $fast \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$lines" -DPADDLENOVA_FUZZ=ON -DPADDLENOVA_TESTS=OFF -DPADDLENOVA_BENCH=OFF
cmake --build build/fuzz -j"$jobs" --target fuzz_targets
tests/fuzz/run.sh build/fuzz
