#!/usr/bin/env bash
# Says which tests of a build folder's last ctest run skipped, and why, in
# the tests' own words: ctest itself shows only "Skipped", and nothing at all
# for a test program that skipped some of its cases.
# usage: scripts/skips.sh BUILD_DIR
set -euo pipefail
log=$1/Testing/Temporary/LastTest.log
[ -f "$log" ] || exit 0
# Cases of one program that skip for one reason are counted, not listed.
awk -v dir="$1" '
  function add(test, name, why,    key) {
    key = test SUBSEP why
    if (!(key in count)) order[++n] = key
    count[key]++
    first[key] = first[key] == "" ? name : first[key]
  }
  /^[0-9]+\/[0-9]+ Test: / { test = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", test); next }
  /^SKIPPED: / { line = $0; sub(/^SKIPPED: /, "", line); add(test, "", line); next }
  /: Skipped$/ { reading = 1; why = ""; next }
  /^\[  SKIPPED \] [^ ]+\.[^ ]+ \(/ { add(test, $4, why); reading = 0; why = ""; next }
  reading && NF { why = why (why == "" ? "" : " ") $0 }
  END {
    if (n == 0) exit
    printf "Skipped in %s, and why:\n", dir
    for (i = 1; i <= n; ++i) {
      split(order[i], part, SUBSEP)
      if (first[order[i]] == "") print "  " part[1] ": " part[2]
      else if (count[order[i]] == 1) print "  " part[1] ": " first[order[i]] ": " part[2]
      else printf "  %s: %s (%d cases)\n", part[1], part[2], count[order[i]]
    }
  }
' "$log"
