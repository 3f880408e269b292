#!/usr/bin/env bash
# Installs the Debian packages a build needs, only those that are missing.
# usage: scripts/deps.sh linux|all
set -euo pipefail

linux=(build-essential cmake pkg-config)
linux+=(libgtest-dev libgmock-dev googletest libbenchmark-dev) # tests and benchmark
linux+=(libx11-dev libxcb1-dev libxtst-dev)    # the editor window; real input in tests
linux+=(libsndfile1-dev libpng-dev)            # the renderer and the editor picture
linux+=(lv2-dev liblilv-dev lilv-utils sordi)  # the LV2 bundle and its tests
extra=(g++-mingw-w64-x86-64 wine wine64 xvfb xauth)
extra+=(ardour) # a real host, run headless by tests/ardour
extra+=(clang-14 libclang-rt-14-dev) # the fuzzer
# The CLAP reference host's runtime (the host comes with the shared tools),
# its JACK probe, clicks in its windows and their pixels read back.
extra+=(libqt6widgets6 librtaudio6 librtmidi6 jackd2 python3-jack-client python3-numpy)
extra+=(xdotool x11-utils imagemagick)

wanted=("${linux[@]}")
[ "${1:-linux}" = all ] && wanted+=("${extra[@]}")

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
