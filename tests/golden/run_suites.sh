#!/usr/bin/env bash
# Runs each window suite of the golden request sequences in a process of its own, all at once:
# they spend their time waiting for the window's one-second status polls, not computing.
# usage: run_suites.sh TEST_PROGRAM SUITE...
set -u
program=$1
shift
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
pids=()
for suite in "$@"; do
  "$program" --gtest_filter="$suite.*" >"$logs/$suite.log" 2>&1 &
  pids+=($!)
done
failed=0
i=0
for suite in "$@"; do
  if ! wait "${pids[$i]}"; then
    echo "=== $suite failed:"
    cat "$logs/$suite.log"
    failed=1
  else
    echo "=== $suite passed ($(grep -E '^\[==========\] .* ran' "$logs/$suite.log"))"
  fi
  i=$((i + 1))
done
exit $failed
