#!/usr/bin/env bash
# Runs a sanitizer canary program with the options scripts/test.sh gives every test, and checks what
# the sanitizer said about it.
#   run_canary.sh <checkout> report <report header> <planted site> -- <program> [args...]
#     passes only when the sanitizer reported, and the report names the planted site;
#   run_canary.sh <checkout> quiet -- <program> [args...]
#     passes only when the program ran to its end ("canary: done"), exited 0 and nothing was reported.
set -uo pipefail
root=$1
expect=$2
shift 2
header=""
site=""
if [ "$expect" = report ]; then
  header=$1
  site=$2
  shift 2
fi
[ "$1" = "--" ] && shift
# shellcheck source=../../scripts/sanitizer-env.sh
. "$root/scripts/sanitizer-env.sh"

output=$("$@" 2>&1)
status=$?
printf '%s\n' "$output"
echo "canary: exit status $status"

case $expect in
report)
  if ! grep -qF -- "$header" <<<"$output"; then
    echo "canary: FAILED: the sanitizer did not report the planted fault ($header)"
    exit 1
  fi
  if ! grep -qF -- "$site" <<<"$output"; then
    echo "canary: FAILED: a report came, but it does not name the planted site $site"
    exit 1
  fi
  echo "canary: the planted fault was reported"
  ;;
quiet)
  if grep -qE 'Sanitizer|runtime error' <<<"$output"; then
    echo "canary: FAILED: the sanitizer reported on the correct program"
    exit 1
  fi
  if [ "$status" -ne 0 ] || ! grep -qF "canary: done" <<<"$output"; then
    echo "canary: FAILED: the program did not run to its end"
    exit 1
  fi
  echo "canary: nothing reported"
  ;;
*)
  echo "usage: run_canary.sh <checkout> report <header> <site> -- <program> | quiet -- <program>"
  exit 2
  ;;
esac
