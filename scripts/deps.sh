#!/usr/bin/env bash
# Installs the Debian packages a build needs, only those that are missing, a
# group at a time with a line for each (and apt's own progress where the
# output is a terminal). Run it as root or as a user who may use sudo.
# usage: scripts/deps.sh build|linux|windows|arm64|all
#   build    the Linux plug-ins and the tools (configure with
#            -DDARURIV_TESTS=OFF -DDARURIV_BENCH=OFF)
#   linux    that, the Linux tests and the benchmark (the default)
#   windows  the Windows DLL and its tests under Wine
#   arm64    the 64-bit ARM cross build and its tests under qemu (adds
#            Debian's arm64 architecture, for its libraries)
#   all      everything ./test.sh runs
set -euo pipefail

mode=${1:-linux}
case $mode in build | linux | windows | arm64 | all) ;; *)
  echo "usage: $0 build|linux|windows|arm64|all" >&2
  exit 2
  ;;
esac

# One group a line: its name, then its packages.
groups=()
add() { groups+=("$*"); }
add "build tools:" build-essential cmake pkg-config
add "plug-in and tool libraries:" libx11-dev libxcb1-dev libsndfile1-dev libpng-dev lv2-dev
add "LV2 tools, to try the bundle:" lilv-utils
if [ "$mode" != build ] && [ "$mode" != windows ]; then
  add "test and benchmark libraries:" libgtest-dev libgmock-dev googletest libbenchmark-dev \
    libxtst-dev liblilv-dev
  add "test tools (Turtle, a virtual display):" sordi xvfb xauth
  add "the artwork generator and its fonts, checked against the committed bitmaps:" \
    libcairo2-dev fonts-dejavu-core fonts-dejavu-extra
fi
if [ "$mode" = windows ] || [ "$mode" = all ]; then
  add "the Windows cross-compiler and GoogleTest sources:" g++-mingw-w64-x86-64 googletest
  add "Wine, for the Windows tests:" wine wine64
fi
if [ "$mode" = arm64 ] || [ "$mode" = all ]; then
  add "the 64-bit ARM cross-compiler, qemu and GoogleTest sources:" g++-aarch64-linux-gnu \
    qemu-user-static googletest xvfb xauth
  add "arm64 libraries:" libstdc++6:arm64 libx11-dev:arm64 libxcb1-dev:arm64 \
    libsndfile1-dev:arm64 libpng-dev:arm64 lv2-dev:arm64 libxtst-dev:arm64 liblilv-dev:arm64
fi
if [ "$mode" = all ]; then
  add "Ardour and Qtractor, real hosts for the tests:" ardour qtractor
  add "clang, for the fuzzer:" clang-14 libclang-rt-14-dev
  add "lintian, for the package check:" lintian
  # The CLAP reference host comes with the shared tools. Its runtime, and for
  # it and Qtractor a JACK server, clicks in their windows and the pixels read
  # back (and the reference host's JACK probe).
  add "the CLAP reference host's runtime and the hosts' checks:" libqt6widgets6 librtaudio6 \
    librtmidi6 jackd2 python3-jack-client python3-numpy xdotool x11-utils imagemagick
fi

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    as_root=(false)
  else
    as_root=(sudo)
  fi
fi
# The arm64 libraries come from Debian's arm64 architecture, beside this one.
if [ "$mode" = arm64 ] || [ "$mode" = all ]; then
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    if [ "${as_root[*]}" = false ]; then
      echo "deps: run scripts/deps.sh $mode as root, or install sudo, to add the arm64 architecture" >&2
      exit 1
    fi
    echo "deps: adding the arm64 architecture"
    "${as_root[@]}" dpkg --add-architecture arm64
  fi
fi

# apt's own progress on a terminal; a line a group elsewhere.
quiet=(-qq)
[ -t 1 ] && quiet=()

updated=false
for group in "${groups[@]}"; do
  label=${group%%:*}
  missing=()
  for p in ${group#*:}; do installed "$p" || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && continue
  if [ "${as_root[*]}" = false ]; then
    echo "deps: missing ${missing[*]}: run scripts/deps.sh $mode as root, or install sudo" >&2
    exit 1
  fi
  if ! $updated; then
    echo "deps: updating the package lists"
    "${as_root[@]}" apt-get update "${quiet[@]}"
    updated=true
  fi
  echo "deps: installing $label: ${missing[*]}"
  if [ -t 1 ]; then
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
  else
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" \
      >/dev/null
  fi
done
