#!/bin/sh
# check_replay.sh PROGRAM ARGS...
# Runs the program twice and passes when both runs print the same result line.
[ -n "${E2E_FRESH_DATA_DIR:-}" ] && rm -rf "$E2E_FRESH_DATA_DIR"
first=$("$@" 2>/dev/null | grep '^result ') || { echo "FAIL: first run failed" >&2; exit 1; }
[ -n "${E2E_FRESH_DATA_DIR:-}" ] && rm -rf "$E2E_FRESH_DATA_DIR"
second=$("$@" 2>/dev/null | grep '^result ') || { echo "FAIL: second run failed" >&2; exit 1; }
echo "$first"
echo "$second"
[ -n "$first" ] && [ "$first" = "$second" ] || { echo "FAIL: the runs differ" >&2; exit 1; }
