#!/bin/sh
# Builds the browser page (tools/web.sh) and runs its phone test through
# CTest in the given desktop build folder (default build/ci).
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build/ci}
start=$(date +%s)
tools/web.sh
echo "web build: $(( $(date +%s) - start )) s"
ctest --test-dir "$build" -R '^web\.' --output-on-failure
