#!/usr/bin/env bash
# Daruriv in a real host: Ardour 7 without a display (Debian's ardour package,
# Dummy audio back end) renders a generated sound through the plug-in, and its
# export must equal daruriv-render's output at the same settings, sample for
# sample.
#
# usage: ardour_test.sh ARDOUR_CHECK DARURIV_RENDER VST_MODULE TYPE HOST_MODULE ID CONTRACT
#   TYPE LXVST: HOST_MODULE is the .so, ID the effect name Ardour lists;
#   TYPE LV2:   HOST_MODULE is the bundle folder, ID the plug-in URI.
# CONTRACT is the tests' table of the parameters.
# daruriv-render runs VST_MODULE. Exit status 77 (skipped) without Ardour.
# KEEP=1 keeps the work folder (session, logs, files) for a look, and says
# where it is.
set -euo pipefail
check=$1 render=$2 vst_module=$3 kind=$4 host_module=$5 id=$6 contract=$7
case $kind in LXVST | LV2) ;; *) echo "unknown plug-in type $kind" >&2; exit 2 ;; esac
here=$(cd "$(dirname "$0")" && pwd)

if ! command -v ardour7-lua >/dev/null || ! command -v ardour7-export >/dev/null; then
  echo "SKIPPED: Ardour 7 is not installed (scripts/deps.sh all installs it)"
  exit 77
fi

# Settings that Ardour can set (it takes 0 to 1 only, so the rate mode stays
# at 7, as daruriv-render picks it for 44.1 kHz). The speeds give increments of
# exactly 6.25 and 3.75 table entries a frame, so both oscillators are back at
# the same phases every 144016 frames: the pre-roll is found within that.
# The knobs' names, in id order, from the tests' contract.
mapfile -t names < <(grep -v '^#' "$contract" | awk -F'\t' '$4 != "rate_mode" { print $2 }')
values=(0.75 0.625 0.875 0.375 0.8125)
period=144016
rate=44100 frames=88200 track=Daruriv name=check

work=$(mktemp -d /tmp/daruriv-ardour.XXXXXX)
trap 'if [ -n "${KEEP:-}" ]; then echo "KEEP: the session, logs and files are in $work"; else rm -rf "$work"; fi' EXIT
session=$work/$name # the folder's name is the session's, as Ardour makes it
sets=()
for i in "${!names[@]}"; do sets+=(--set "${names[$i]}=${values[$i]}"); done

# Ardour's settings, caches and plug-in index live in this throw-away home.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache \
  XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME"

fail() {
  echo "FAILED: $*"
  for log in "$work"/*.log; do
    [ -f "$log" ] && { echo "--- $(basename "$log")"; tail -n 20 "$log"; }
  done
  exit 1
}
step() { # log name, command...
  local log=$work/$1.log
  shift
  "$@" </dev/null >"$log" 2>&1 || fail "$* (see $(basename "$log"))"
}

# Only the module under test is on the plug-in path, from Ardour's first start.
path_LXVST() {
  mkdir -p "$work/vst"
  cp "$host_module" "$work/vst/"
  export LXVST_PATH=$work/vst
}
# Ardour ignores an index made before its configuration folder exists, so this
# runs once the session is there.
scan_LXVST() {
  step scan env LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst-scanner -f \
    "$work/vst/$(basename "$host_module")"
}
path_LV2() {
  mkdir -p "$work/lv2"
  cp -r "$host_module" "$work/lv2/"
  export LV2_PATH=$work/lv2
}
scan_LV2() { :; }

"path_$kind"
step create ardour7-lua "$here/create_session.lua" "$session" "$name" "$rate" "$track"
"scan_$kind"
audio=$session/interchange/$name/audiofiles
step signal "$check" signal "$frames" "$rate" "$work/in.wav" "$audio/in-L.wav" "$audio/in-R.wav"
step region "$check" region "$session/$name.ardour" "$frames" in-L.wav in-R.wav
step plugin ardour7-lua "$here/add_plugin.lua" "$session" "$name" "$track" "$kind" "$id" \
  "${values[@]}"

# ardour7-export now and then dies or writes pure silence (with other plug-ins
# too); the effect never turns this sound into silence, so that is tried again.
attempts=5
for ((attempt = 1; ; ++attempt)); do
  rm -f "$work/export.wav"
  if ardour7-export -b float -o "$work/export.wav" "$session" "$name" \
    </dev/null >"$work/export.log" 2>&1 && [ -s "$work/export.wav" ] &&
    ! "$check" silent "$work/export.wav"; then
    break
  fi
  [ "$attempt" -lt "$attempts" ] || fail "no export with sound in $attempts attempts"
  echo "export $attempt was silent or failed; again"
done

# Ardour ran the effect on silence while it loaded the session, so the export
# starts that many frames into the modulation: find the offset that the gain
# trace suggests, then check the candidates exactly.
step constant "$check" constant $((period + 4096)) "$rate" "$work/one.wav"
step gain "$render" --plugin "$vst_module" "${sets[@]}" "$work/one.wav" "$work/gain.wav"
"$check" preroll "$work/export.wav" "$work/in.wav" "$work/gain.wav" "$period" \
  >"$work/candidates.txt" || fail "no pre-roll search"
while read -r preroll; do
  step pad "$check" pad "$preroll" "$work/in.wav" "$work/padded.wav"
  step model "$render" --plugin "$vst_module" "${sets[@]}" "$work/padded.wav" "$work/model.wav"
  if "$check" compare "$work/export.wav" "$work/model.wav" "$preroll" >"$work/compare.log"; then
    echo "Ardour's export of $frames frames through $id equals daruriv-render's, sample for" \
      "sample, after a pre-roll of $preroll frames (modulo $period)"
    exit 0
  fi
  echo "pre-roll $preroll: $(cat "$work/compare.log")"
done <"$work/candidates.txt"
fail "Ardour's export differs from daruriv-render's at every likely pre-roll"
