#!/usr/bin/env bash
# The README's pictures in docs/ are what the tools draw now.
# usage: check_docs_pictures.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
out=$(mktemp -d /tmp/daruriv-docs.XXXXXX)
trap 'rm -rf "$out"' EXIT
"$source/scripts/docs-pictures.sh" "$build" "$out" >/dev/null
status=0
for picture in "$out"/*; do
  name=$(basename "$picture")
  if ! cmp -s "$picture" "$source/docs/$name"; then
    echo "FAILED: docs/$name is not what the tools draw now (scripts/docs-pictures.sh $build draws it)"
    status=1
  fi
done
exit $status
