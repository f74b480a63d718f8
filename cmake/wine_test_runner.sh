#!/usr/bin/env bash
# Runs one test program under Wine with its output in a file, printed when it ends. A Wine
# service or desktop that the program happens to start outlives it, and would otherwise keep
# CTest's output pipe open until CTest's time limit.
#   wine_test_runner.sh WINE PROGRAM [ARGUMENT...]
wine=$1
shift
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
"$wine" "$@" >"$output" 2>&1 </dev/null || status=$?
cat "$output"
exit "$status"
