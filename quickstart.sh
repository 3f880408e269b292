#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds the Linux plug-ins and tools (not the
# tests), installs the plug-ins for this user (~/.vst, ~/.clap, ~/.lv2),
# renders a demo sound through a factory program, and says what it put where
# and how to take it away.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh build
# One configuration for build/: a folder that ./test.sh or a build by hand
# set up keeps its tests (so its ctest still finds them); a new one is made
# without. Either way only the plug-ins and the tools are built.
if [ -f build/CMakeCache.txt ]; then
  cmake -S . -B build >/dev/null
else
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DDARURIV_TESTS=OFF -DDARURIV_BENCH=OFF >/dev/null
fi
cmake --build build -j"$(nproc)" --target plugins

installed=()
mkdir -p "$HOME/.vst"
cp build/Daruriv.so "$HOME/.vst/Daruriv.so"
installed+=("$HOME/.vst/Daruriv.so")
mkdir -p "$HOME/.clap"
cp build/Daruriv.clap "$HOME/.clap/Daruriv.clap"
installed+=("$HOME/.clap/Daruriv.clap")
if [ -d build/lv2-bundles/Daruriv.lv2 ]; then
  mkdir -p "$HOME/.lv2"
  rm -rf "$HOME/.lv2/Daruriv.lv2"
  cp -r build/lv2-bundles/Daruriv.lv2 "$HOME/.lv2/Daruriv.lv2"
  installed+=("$HOME/.lv2/Daruriv.lv2")
fi

mkdir -p out
build/daruriv-render --demo out/demo.wav
build/daruriv-render --program Warble out/demo.wav out/demo-warble.wav
build/daruriv-render --program Warble --plot out/warble.svg
build/daruriv-editor-png --program Warble out/editor.png

echo
echo "Installed for $(id -un), where hosts look for plug-ins of this user:"
printf '  %s\n' "${installed[@]}"
echo "Demo: out/demo.wav (dry), out/demo-warble.wav (program Warble),"
echo "      out/warble.svg (its left and right gain), out/editor.png (the window at Warble)"
echo "To take the plug-ins away again (do so before installing the .deb, or hosts"
echo "list Daruriv twice):"
echo "  rm -r ${installed[*]}"
