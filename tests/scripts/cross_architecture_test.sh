#!/usr/bin/env bash
# A cross build gives the bits of a build for the build machine: the same LV2
# Turtle, the same demo, and the same output files from the same input and
# settings, each renderer loading the module of its own build (under the
# emulator for the cross build). Every program at every rate mode, a path
# alone, and blocks from 1 frame up, in float so that every bit shows (as Sun
# AU: a float WAV's PEAK chunk holds the time it was written).
# usage: cross_architecture_test.sh EMULATOR BUILD REFERENCE_BUILD
set -euo pipefail
emulator=$1 build=$2 reference=$3
work=$(mktemp -d /tmp/daruriv-cross.XXXXXX)
trap 'rm -rf "$work"' EXIT

status=0 compared=0
same() { # what, file, reference's file
  compared=$((compared + 1))
  cmp -s "$2" "$3" && return
  echo "FAILED: $1: $(cmp "$2" "$3" 2>&1 | head -1)"
  status=1
}

bundle=lv2-bundles/Daruriv.lv2
if [ -d "$build/$bundle" ]; then
  for ttl in manifest.ttl daruriv.ttl presets.ttl; do
    same "$ttl" "$build/$bundle/$ttl" "$reference/$bundle/$ttl"
  done
fi

ours() { "$emulator" "$build/daruriv-render" "$@"; }
theirs() { "$reference/daruriv-render" "$@"; }

ours --demo "$work/demo.ours.wav"
theirs --demo "$work/demo.wav"
same "the demo" "$work/demo.ours.wav" "$work/demo.wav"
# A second input in float, with every bit of the significand in use.
theirs --program Warble --subtype float "$work/demo.wav" "$work/warble.au"

render() { # name, input, options...
  local name=$1 input=$2
  shift 2
  ours "$@" --subtype float "$work/$input" "$work/$name.ours.au" 2>/dev/null
  theirs "$@" --subtype float "$work/$input" "$work/$name.au" 2>/dev/null
  same "$name: $*" "$work/$name.ours.au" "$work/$name.au"
}
for program in 0 1 2 3 4 5 6 7 8 9; do
  for rate in 44.1 48 88.2 96; do
    render "program-$program-$rate" demo.wav --program $program --rate-mode $rate
  done
done
render panner-alone warble.au --program Rotary --set "Tremolo Depth=0"
for block in 1 7 4096; do
  render "block-$block" warble.au --program Mystery\ Spot --block $block
done

[ $status -eq 0 ] && echo "$compared files the same from both builds"
exit $status
