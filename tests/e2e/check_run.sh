#!/bin/sh
# check_run.sh STATUS PATTERN PROGRAM ARGS...
# Runs the program and passes when it exits with STATUS and some line of its
# output (stdout and stderr together) matches the extended regular expression.
[ -n "${E2E_FRESH_DATA_DIR:-}" ] && rm -rf "$E2E_FRESH_DATA_DIR"
expected=$1
pattern=$2
shift 2
out=$("$@" 2>&1)
status=$?
printf '%s\n' "$out"
if [ "$status" -ne "$expected" ]; then
  echo "FAIL: exit status $status, expected $expected" >&2
  exit 1
fi
if ! printf '%s\n' "$out" | grep -Eq -- "$pattern"; then
  echo "FAIL: no line matches: $pattern" >&2
  exit 1
fi
