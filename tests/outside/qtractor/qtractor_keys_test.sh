#!/usr/bin/env bash
# Qtractor's shortcuts after a click in Daruriv's window (Debian's qtractor
# 0.9.31, real keys through XTest): with Qtractor's main window active, a
# click in the panel, and Ctrl+S saves the session; another, and Space starts
# the transport (here, where the engine is down, it shows the engine's error
# dialog). The CLAP window takes the keyboard focus when clicked, for the
# arrows and Tab, and gives it back with the keys it has no use for: there Tab
# and Up after a click step the depth knob too. (Qtractor gives its plug-in
# windows the focus when it opens them, and they pass none of its shortcuts
# on: a user clicks the main window first, with any plug-in.)
#
# usage: qtractor_keys_test.sh CLAP|LV2|VST PLUGIN DARURIV_EDITOR_PNG
# Exit status 77 (skipped) where Qtractor or a tool it needs is missing.
# KEEP=1 keeps the work folder.
set -euo pipefail
. "$(dirname "$0")/../own_shm.sh"
kind=$1 plugin=$(realpath "$2") editor_png=$3
here=$(cd "$(dirname "$0")" && pwd)

. "$here/qtractor_lib.sh"
begin_test daruriv-qtractor-keys
start_display_and_jack
configure_qtractor "$kind" "$plugin"
write_session
start_qtractor keys
add_plugin # the session now has something to save
open_plugin_window
focus_main_window

# Clicks on the panel away from its controls, which change nothing that
# Qtractor would save. The CLAP window takes the focus with it: the keys wait
# until it has.
click_panel() {
  xdotool mousemove --window "$window" 20 100 click 1
  [ "$kind" = CLAP ] || return 0
  for _ in $(seq 100); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$((window))" ] && return
    sleep 0.1
  done
  fail "a click in the CLAP window did not give it the keyboard focus"
}
click_panel
[[ "$(main_title)" == *"[modified]"* ]] || fail "Qtractor has nothing to save: $(main_title)"
xdotool key ctrl+s
saved=false
for _ in $(seq 100); do
  [[ "$(main_title)" != *"[modified]"* ]] && { saved=true; break; }
  sleep 0.1
done
$saved || fail "Ctrl+S after a click in the $kind window did not save the session"

click_panel
xdotool key space
[ -n "$(find_window '^Error' 10)" ] ||
  fail "Space after a click in the $kind window did not reach Qtractor's transport"
dismiss_error_dialog

# The CLAP window keeps the keys it uses: Tab gives the depth knob the focus,
# Up steps it by a tenth.
if [ "$kind" = CLAP ]; then
  click_panel
  xdotool key Tab Up
  "$editor_png" --set "Tremolo Depth=0.734999" "$work/stepped.png" >/dev/null
  wait_for_window "$window" "$work/stepped.png" all ||
    fail "Tab and Up did not step the knob after the click ($(cat "$work/diff.txt"))"
fi
echo "Qtractor's Ctrl+S and Space work after a click in the $kind window" \
  "$([ "$kind" = CLAP ] && echo "and Tab and Up step its knob")"
