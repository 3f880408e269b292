#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds the Linux module, installs it into
# ~/.vst/ (the CLAP plug-in into ~/.clap/, the LV2 bundle into ~/.lv2/) and
# renders a demo sound through a factory program.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh linux
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"

mkdir -p "$HOME/.vst"
cp build/Daruriv.so "$HOME/.vst/Daruriv.so"
echo "Installed $HOME/.vst/Daruriv.so"
mkdir -p "$HOME/.clap"
cp build/Daruriv.clap "$HOME/.clap/Daruriv.clap"
echo "Installed $HOME/.clap/Daruriv.clap"
if [ -d build/Daruriv.lv2 ]; then
  mkdir -p "$HOME/.lv2" && cp -rT build/Daruriv.lv2 "$HOME/.lv2/Daruriv.lv2"
  echo "Installed $HOME/.lv2/Daruriv.lv2"
fi

mkdir -p out
build/daruriv-render --demo out/demo.wav
build/daruriv-render --program Warble out/demo.wav out/demo-warble.wav
build/daruriv-render --program Warble --plot out/warble.svg
build/daruriv-editor-png --program 2 out/editor.png
echo "Demo: out/demo.wav (dry), out/demo-warble.wav (program Warble),"
echo "      out/warble.svg (its left and right gain), out/editor.png (the window at Warble)"
