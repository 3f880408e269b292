#!/usr/bin/env bash
# Builds the module of an earlier revision, as it stood, and the same with its
# AVX2 kernel switched off, for the benchmark to measure beside the current
# build in one run:
#
#   bench/build-before.sh [REV]          (default: the first parent of HEAD)
#   build/bench/daruriv-bench --module=module=build/Daruriv.so \
#       --module=sse=build/Daruriv-sse.so \
#       --module=before=build-before/REV/Daruriv.so \
#       --module=before-sse=build-before/REV/sse/Daruriv.so
set -euo pipefail
cd "$(dirname "$0")/.."
rev=$(git rev-parse --short "${1:-HEAD~1}")
out=build-before/$rev
rm -rf "$out/src" "$out/sse-src"
mkdir -p "$out/src" "$out/sse-src"
git archive "$rev" | tar -x -C "$out/src"
git archive "$rev" | tar -x -C "$out/sse-src"

# The SSE-only build of any revision that has one.
sse_flags=(-DCMAKE_CXX_FLAGS=-DDARURIV_SSE_KERNEL_ONLY)

build() { # source, build dir, extra cmake arguments...
  local src=$1 dir=$2
  shift 2
  cmake -S "$src" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DDARURIV_TESTS=OFF -DDARURIV_TOOLS=OFF \
    -DDARURIV_BENCH=OFF "$@" >/dev/null
  cmake --build "$dir" -j8 --target Daruriv >/dev/null
}
build "$out/src" "$out"
build "$out/sse-src" "$out/sse" "${sse_flags[@]}"
echo "$out/Daruriv.so"
echo "$out/sse/Daruriv.so"
