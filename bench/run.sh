#!/usr/bin/env bash
# Runs the benchmark of the Linux build and, where Wine and the Windows build
# are there, the Windows DLL's figures, one after the other:
#
#   bench/run.sh [LINUX_BUILD [WINDOWS_BUILD]] [-- daruriv-bench options]
#
# (defaults: build and build-win; the Windows build is made with
# cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake)
set -euo pipefail
cd "$(dirname "$0")/.."
linux=build windows=build-win
[ $# -gt 0 ] && [ "$1" != -- ] && linux=$1 && shift
[ $# -gt 0 ] && [ "$1" != -- ] && windows=$1 && shift
[ "${1:-}" = -- ] && shift

"$linux/bench/daruriv-bench" "$@"
dll_bench=$windows/bench/daruriv-dll-bench.exe
if command -v wine >/dev/null && [ -f "$dll_bench" ]; then
  echo
  # A Wine prefix of its own, gone afterwards, as in test.sh.
  export WINEPREFIX WINEDEBUG=-all
  WINEPREFIX=$(mktemp -d /tmp/daruriv-bench-wine.XXXXXX)
  trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
  env -u DISPLAY wine "$dll_bench"
else
  echo "(no Wine or no $dll_bench: no figures of the Windows DLL)"
fi
