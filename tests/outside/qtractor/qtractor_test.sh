#!/usr/bin/env bash
# Daruriv in Qtractor (Debian's qtractor 0.9.31), as a user works with it: a
# session with the plug-in on an audio track, its window opened from the
# track's plug-in list, the tremolo depth knob turned and the 88.2 lamp lit in
# it with real input (XTest), the session saved, Qtractor quit and started
# again on it, and the window opened once more. The window, read back as
# pixels, must show the edit as daruriv-editor-png draws it, and the saved
# session must hold it. Qtractor keeps VST parameters within 0 to 1, so the
# VST module's rate mode (7 to 10) does not survive there: for VST only the
# knob is checked after the reopen.
#
# On a display and a JACK server of its own. Qtractor's MIDI engine needs the
# ALSA sequencer, which a machine without sound hardware lacks: its error
# dialog is dismissed, and the rest of Qtractor goes on without it.
#
# usage: qtractor_test.sh CLAP|LV2|VST PLUGIN DARURIV_EDITOR_PNG
#   PLUGIN: Daruriv.clap, the Daruriv.lv2 bundle folder, or Daruriv.so.
# Exit status 77 (skipped) where Qtractor or a tool it needs is missing.
# KEEP=1 keeps the work folder (session, configuration, logs, pictures).
set -euo pipefail
. "$(dirname "$0")/../own_shm.sh"
kind=$1 plugin=$(realpath "$2") editor_png=$3
here=$(cd "$(dirname "$0")" && pwd)

. "$here/qtractor_lib.sh"
begin_test daruriv-qtractor /usr/bin/python3
start_display_and_jack
configure_qtractor "$kind" "$plugin"
write_session

# What the window must show once the knob is turned to the right (5/6 of its
# range, where a circular drag that ends level with the centre leaves it) and
# the 88.2 lamp lit.
depth=0.8333333
"$editor_png" --set "Tremolo Depth=$depth" --set "Sample Rate=88.2" --scale "$scale" \
  "$work/edited.png" >/dev/null

# First run: turn the knob, light the lamp, save, quit.
start_qtractor first
add_plugin
open_plugin_window
turn_depth_and_light_lamp "$window"
wait_for_window "$window" "$work/edited.png" all ||
  fail "the window does not show the turned knob and the lit lamp ($(cat "$work/diff.txt"))"
save_session
saved=("Tremolo Depth=$depth")
[ "$kind" = VST ] || saved+=("Sample Rate=9")
/usr/bin/python3 "$here/check_session.py" "$session" "$qtractor_type" "${saved[@]}" \
  >"$work/check.txt" || fail "the saved session does not hold the edit: $(cat "$work/check.txt")"
quit_qtractor

# Second run: the session as saved, the window opened again.
start_qtractor second
open_plugin_window
if [ "$kind" = VST ]; then
  wait_for_window "$window" "$work/edited.png" knob ||
    fail "after the reopen the depth knob is not where it was turned ($(cat "$work/diff.txt"))"
else
  wait_for_window "$window" "$work/edited.png" all ||
    fail "after the reopen the window does not show the edit ($(cat "$work/diff.txt"))"
fi
quit_qtractor
echo "Qtractor kept the edit made in the $kind window at ${scale}x through save and reopen:" \
  "in the session file and in the window"
