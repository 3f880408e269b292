#!/usr/bin/env bash
# Says which tests of a build folder's last ctest run skipped, and why, in
# the tests' own words: ctest itself shows only "Skipped", and nothing at all
# for a test program that skipped some of its cases.
# usage: scripts/skips.sh BUILD_DIR
set -euo pipefail
log=$1/Testing/Temporary/LastTest.log
[ -f "$log" ] || exit 0
awk -v dir="$1" '
  /^[0-9]+\/[0-9]+ Test: / { test = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", test); why = ""; next }
  /^SKIPPED: / { line = $0; sub(/^SKIPPED: /, "", line); found[++n] = test ": " line; next }
  /: Skipped$/ { reading = 1; why = ""; next }
  /^\[  SKIPPED \] [^ ]+\.[^ ]+ \(/ {
    name = $4
    found[++n] = test ": " name (why == "" ? "" : ": " why)
    reading = 0; why = ""; next
  }
  reading && NF { why = why (why == "" ? "" : " ") $0 }
  END {
    if (n == 0) exit
    printf "Skipped in %s, and why:\n", dir
    for (i = 1; i <= n; ++i) if (!seen[found[i]]++) print "  " found[i]
  }
' "$log"
