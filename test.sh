#!/usr/bin/env bash
# Builds and runs every test: the Linux module (with a display from Xvfb), the
# same tests under AddressSanitizer and UndefinedBehaviorSanitizer, the
# concurrency test under ThreadSanitizer, a minute of fuzzing the module and
# 20 s of the packed bitmap reader, the Windows DLL under Wine, and the 64-bit
# ARM build under qemu.
set -euo pipefail
cd "$(dirname "$0")"
# The tests choose the window's scale themselves.
unset DARURIV_SCALE
jobs=$(nproc)

scripts/deps.sh all

# Warnings as errors here and in CI; a user's build (quickstart.sh) keeps them warnings.
werror=ON

# A build that fails stops the run, and says which.
configure() { # dir, extra cmake arguments...
  local dir=$1
  shift
  echo "=== building $dir"
  if ! cmake -S . -B "$dir" -DDARURIV_WERROR="$werror" "$@" >/dev/null ||
    ! cmake --build "$dir" -j"$jobs"; then
    echo "=== building $dir: FAILED"
    exit 1
  fi
}

status=0
failed=()
run() { # label, command...
  local label=$1
  shift
  echo "=== $label"
  if ! "$@"; then
    echo "=== $label: FAILED"
    status=1
    failed+=("$label")
  fi
}

# Tests and benchmark on, also in a build folder that quickstart.sh configured.
configure build -DCMAKE_BUILD_TYPE=Release -DDARURIV_TESTS=ON -DDARURIV_BENCH=ON
run "Linux" xvfb-run -a ctest --test-dir build --output-on-failure --no-tests=error -j"$jobs"
# The .deb unpacked as dpkg lays it out; host tests against the installed module.
run "Linux package (.deb)" scripts/check-package.sh deb build

# GCC leaves float-cast-overflow out of -fsanitize=undefined.
san="-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer -fno-sanitize-recover=undefined,float-cast-overflow"
configure build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDARURIV_BENCH=OFF \
  -DCMAKE_C_FLAGS="$san" -DCMAKE_CXX_FLAGS="$san" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined,float-cast-overflow" \
  -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined,float-cast-overflow"
# The module is loaded into test programs that carry the sanitizer runtime.
run "Linux, ASan+UBSan" env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  xvfb-run -a ctest --test-dir build-asan --output-on-failure --no-tests=error -j"$jobs"

tsan="-fsanitize=thread"
configure build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDARURIV_BENCH=OFF -DDARURIV_TOOLS=OFF \
  -DCMAKE_C_FLAGS="$tsan" -DCMAKE_CXX_FLAGS="$tsan" \
  -DCMAKE_EXE_LINKER_FLAGS="$tsan" -DCMAKE_MODULE_LINKER_FLAGS="$tsan"
run "Linux, TSan" env TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir build-tsan --output-on-failure --no-tests=error -R 'concurrency|processing'

# Coverage-guided fuzzing for a fixed minute from the seeds in fuzz/corpus; a
# finding fails the run and leaves its input in build-fuzz/.
configure build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDARURIV_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DDARURIV_TESTS=OFF -DDARURIV_TOOLS=OFF -DDARURIV_BENCH=OFF -DDARURIV_LV2=OFF
fuzz_smoke() {
  rm -rf build-fuzz/corpus && mkdir build-fuzz/corpus
  if build-fuzz/daruriv-fuzz -max_total_time=60 -timeout=10 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/ build-fuzz/corpus fuzz/corpus >build-fuzz/fuzz.log 2>&1; then
    grep -E '^stat::number_of_executed_units|^Done' build-fuzz/fuzz.log
  else
    grep -vE '^#[0-9]+ +(NEW|REDUCE|pulse)|NEW_FUNC' build-fuzz/fuzz.log | tail -60
    return 1
  fi
}
run "Fuzzing, 60 s" fuzz_smoke
# The packed bitmap reader alone, from the small packed files.
fuzz_pixels() {
  rm -rf build-fuzz/pixels-corpus build-fuzz/pixels-seeds
  mkdir build-fuzz/pixels-corpus build-fuzz/pixels-seeds
  cp resources/lamp@*.pix build-fuzz/pixels-seeds/
  if build-fuzz/daruriv-fuzz-pixels -max_total_time=20 -timeout=10 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/ build-fuzz/pixels-corpus build-fuzz/pixels-seeds \
    >build-fuzz/pixels.log 2>&1; then
    grep -E '^stat::number_of_executed_units|^Done' build-fuzz/pixels.log
  else
    grep -vE '^#[0-9]+ +(NEW|REDUCE|pulse)|NEW_FUNC' build-fuzz/pixels.log | tail -60
    return 1
  fi
}
run "Fuzzing the packed bitmaps, 20 s" fuzz_pixels

configure build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release
# A fresh Wine prefix each run, with the null display driver: no X server; no
# debugger, so a test that crashes fails at once instead of waiting for one.
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe,winedbg.exe=d"
WINEPREFIX=$(mktemp -d /tmp/daruriv-wine.XXXXXX)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
wineboot -i >/dev/null 2>&1 || true
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /t REG_SZ /d null /f >/dev/null 2>&1
wineserver -k 2>/dev/null || true
run "Windows DLL under Wine" env -u DISPLAY ctest --test-dir build-win --output-on-failure --no-tests=error
run "Windows package (zip)" env -u DISPLAY scripts/check-package.sh zip build-win
# The window at the screen's density on Windows: the same prefix at 192 dpi,
# shown through Wine's X11 driver on a screen that holds the window at 2x.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /t REG_SZ /d x11 /f >/dev/null 2>&1
wineserver -k 2>/dev/null || true
run "Windows window at 192 dpi under Wine" xvfb-run -a -s "-screen 0 1280x1024x24" \
  env GTEST_FILTER='*Scale*:*Density*-*EmbeddedOnly*' DARURIV_EXPECT_HIGH_DENSITY=1 \
  ctest --test-dir build-win --output-on-failure --no-tests=error -R 'gui_host_test|clap_gui_host_test|editor_input_host_test'

# 64-bit ARM: the cross build, its tests under qemu (the window tests on Xvfb,
# the output against the Linux build's), and its .deb against the amd64 one.
if command -v qemu-aarch64-static >/dev/null; then
  arm64_start=$SECONDS
  configure build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
    -DCMAKE_BUILD_TYPE=Release -DDARURIV_BENCH=OFF -DDARURIV_REFERENCE_BUILD="$PWD/build"
  run "64-bit ARM under qemu" xvfb-run -a ctest --test-dir build-arm64 --output-on-failure --no-tests=error -j"$jobs"
  run "64-bit ARM package (.deb)" scripts/check-package.sh deb build-arm64 build
  echo "=== 64-bit ARM: $((SECONDS - arm64_start)) s"
else
  echo "=== 64-bit ARM: skipped, no qemu-aarch64-static (scripts/deps.sh arm64)"
fi

# ctest shows a skip as "Skipped" (or not at all for a case of a test
# program): the tests' own words say why.
for dir in build build-asan build-tsan build-win build-arm64; do scripts/skips.sh "$dir"; done

if [ $status -eq 0 ]; then
  echo "All test suites passed."
else
  echo "These test suites FAILED:"
  printf '  %s\n' "${failed[@]}"
fi
exit $status
