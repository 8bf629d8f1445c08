#!/bin/sh
# Installs what is missing, builds the game and starts it; arguments go to
# the game (try --help).
set -eu
cd "$(dirname "$0")/.."
tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DPADDLENOVA_TESTS=OFF -DPADDLENOVA_BENCH=OFF >/dev/null
cmake --build build/release -j"$jobs" --target paddlenova
exec build/release/paddlenova "$@"
