#!/bin/sh
# Installs what is missing, builds everything with warnings as errors and
# runs every test: once in a normal build, once under AddressSanitizer and
# UndefinedBehaviorSanitizer; then builds the fuzz targets with clang and
# runs each briefly over its seeds.
set -eu
cd "$(dirname "$0")/.."
tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPADDLENOVA_WERROR=ON
cmake --build build/ci -j"$jobs"
ctest --test-dir build/ci --output-on-failure -j"$jobs"
# The browser build and its phone test in headless Chromium.
tests/web/run.sh build/ci

cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DPADDLENOVA_WERROR=ON -DPADDLENOVA_SANITIZE=ON \
  -DPADDLENOVA_BENCH=OFF
cmake --build build/sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPADDLENOVA_WERROR=ON \
  -DPADDLENOVA_FUZZ=ON -DPADDLENOVA_TESTS=OFF -DPADDLENOVA_BENCH=OFF
cmake --build build/fuzz -j"$jobs" --target fuzz_targets
tests/fuzz/run.sh build/fuzz
