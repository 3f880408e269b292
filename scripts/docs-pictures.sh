#!/usr/bin/env bash
# Draws the README's pictures with the project's own tools: the panel at
# "Warble" (daruriv-editor-png) at 1x and 2x, and the gain of three programs over two
# seconds (daruriv-render --plot), at 44.1 kHz with the 44.1 lamp lit.
# usage: scripts/docs-pictures.sh BUILD_DIR [OUTPUT_DIR]   (default docs/)
set -euo pipefail
build=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."
out=${2:-docs}
mkdir -p "$out"
"$build/daruriv-editor-png" --program Warble "$out/editor.png"
"$build/daruriv-editor-png" --program Warble --scale 2 "$out/editor@2x.png"
for program in "Wurli Classic" Waves Undulate; do
  file=$(tr 'A-Z ' 'a-z-' <<<"$program")
  "$build/daruriv-render" --program "$program" --seconds 2 --plot "$out/gain-$file.svg"
done
echo "Wrote $out/editor.png, editor@2x.png and $out/gain-wurli-classic.svg, gain-waves.svg, gain-undulate.svg"
