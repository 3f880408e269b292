# The steps of a user in Qtractor 0.9.31 under Xvfb, for the Qtractor tests.
# Sourced; begin_test comes first.
#
# Qtractor runs here without a window manager: Qt sets the keyboard focus
# itself when one of its windows is clicked. Places are in the coordinates of
# the window named, as Debian's build lays it out with its default settings.

# Skips (exit 77) where Qtractor or a tool is missing, and makes the work
# folder, removed at the end unless KEEP is set. `fail` keeps a picture of the
# screen there and shows the ends of the logs.
begin_test() { # work folder's prefix, other tools needed...
  local prefix=$1 tool
  shift
  command -v qtractor >/dev/null ||
    skip "qtractor is not installed (scripts/deps.sh all installs it)"
  for tool in Xvfb jackd jack_lsp xdotool xwininfo import compare convert "$@"; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
  done
  work=$(mktemp -d "/tmp/$prefix.XXXXXX")
  pids=()
  trap end_test EXIT
}
skip() {
  echo "SKIPPED: $*"
  exit 77
}
end_test() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  # What JACK leaves of clients that ended with their server.
  [ -z "${JACK_DEFAULT_SERVER:-}" ] || rm -f /dev/shm/jack_sem.*_"${JACK_DEFAULT_SERVER}"_*
  if [ -n "${KEEP:-}" ]; then echo "KEEP: the session, logs and pictures are in $work"; else rm -rf "$work"; fi
}
fail() {
  echo "FAILED: $*"
  if qtractor_gone; then
    local status=0
    wait "$qtractor_pid" || status=$?
    echo "(Qtractor is gone: it ended with status $status$([ $status -gt 128 ] &&
      echo ", signal $((status - 128))"))"
    qtractor_pid=
  fi
  timeout 10 import -window root "$work/screen.png" 2>/dev/null || true
  local log
  for log in "$work"/*.log; do
    [ -f "$log" ] && { echo "--- $(basename "$log")"; tail -n 15 "$log"; }
  done
  exit 1
}

# Whether Qtractor, once started, has ended: a wait for its windows would
# never end (a window of a gone client cannot even be read back).
qtractor_gone() { [ -n "${qtractor_pid:-}" ] && ! kill -0 "$qtractor_pid" 2>/dev/null; }
still_running() { ! qtractor_gone || fail "Qtractor ended unasked"; }

# A display numbered by the server, a JACK server of its own name; both end
# with the caller (their ids are added to `pids`).
start_display_and_jack() {
  exec {display_fd}>"$work/display"
  Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=:$(head -1 "$work/display")
  export JACK_DEFAULT_SERVER=daruriv-qtractor-$$ JACK_NO_AUDIO_RESERVATION=1 JACK_NO_START_SERVER=1
  # JACK runs only eight servers on a machine at once: one that finds no
  # room waits a few minutes for another to end.
  local jack
  for _ in $(seq 200); do
    jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 >"$work/jack.log" 2>&1 &
    jack=$!
    for _ in $(seq 100); do
      jack_lsp >/dev/null 2>&1 && { pids+=($jack); return; }
      kill -0 $jack 2>/dev/null || break
      sleep 0.1
    done
    kill $jack 2>/dev/null || true
    wait $jack 2>/dev/null || true
    grep -q "Too many servers" "$work/jack.log" || break
    sleep 1
  done
  fail "the JACK server did not start"
}

# Qtractor's settings and plug-in folders in a home of its own, holding only
# the plug-in under test: no autosave, and the plug-in dialog on its format
# and name. The name is the one that Qtractor lists and titles the plug-in's
# windows with (another plug-in's, to compare a peer by hand).
configure_qtractor() { # kind plugin [name]
  local kind=$1 plugin=$2
  plugin_name=${3:-Daruriv 64}
  export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache \
    XDG_DATA_HOME=$work/home/.local/share XDG_RUNTIME_DIR=$work/runtime
  mkdir -p "$XDG_CONFIG_HOME/rncbc.org" "$XDG_RUNTIME_DIR" "$work/plugins"
  chmod 700 "$XDG_RUNTIME_DIR"
  cp -r "$plugin" "$work/plugins/"
  export LV2_PATH=$work/plugins CLAP_PATH=$work/plugins LXVST_PATH=$work/plugins VST_PATH=$work/plugins
  local type
  case $kind in # the place of the format in the plug-in dialog's list
  VST) type=3 qtractor_type=VST2 ;;
  CLAP) type=4 qtractor_type=CLAP ;;
  LV2) type=5 qtractor_type=LV2 ;;
  *) fail "unknown format $kind" ;;
  esac
  # OpenEditor=false: an added plug-in shows Qtractor's own form of its
  # parameters, not its window (add_plugin closes the form).
  cat >"$XDG_CONFIG_HOME/rncbc.org/Qtractor.conf" <<EOF
[AutoSave]
Enabled=false

[Options]
Display\StdoutCapture=false

[Default]
PluginSearch=$plugin_name
PluginType=$type

[Plugins]
ClapPaths=$work/plugins
Lv2Paths=$work/plugins
Vst2Paths=$work/plugins
OpenEditor=false

[Program]
Version=0.9.31
EOF
}

# A session of one audio track on the master bus, without plug-ins.
write_session() {
  session=$work/session/daruriv.qtr
  mkdir -p "$work/session"
  cat >"$session" <<EOF
<!DOCTYPE qtractorSession>
<session version="Qtractor 0.9.31" name="daruriv">
 <properties>
  <directory>$work/session</directory>
  <sample-rate>48000</sample-rate>
 </properties>
 <devices>
  <audio-engine>
   <audio-bus mode="duplex" name="Master">
    <channels>2</channels>
    <auto-connect>1</auto-connect>
   </audio-bus>
  </audio-engine>
 </devices>
 <tracks>
  <track type="audio" name="Track 1">
   <properties>
    <input-bus>Master</input-bus>
    <output-bus>Master</output-bus>
   </properties>
  </track>
 </tracks>
</session>
EOF
}

# The first visible window whose name matches, waited for; empty on time out.
find_window() { # pattern [seconds]
  local pattern=$1 seconds=${2:-30} id
  for _ in $(seq $((seconds * 10))); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1) || true
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
}

# Qtractor's error dialog, if one shows, closed by Return; false if none does.
dismiss_error_dialog() {
  local dialog
  dialog=$(xdotool search --onlyvisible --name '^Error' 2>/dev/null | head -1) || true
  [ -n "$dialog" ] || return 1
  timeout 10 xdotool windowfocus --sync "$dialog" key Return 2>/dev/null || true
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Error' >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "Qtractor's error dialog did not close"
}

# Qtractor on the session, once its main window shows it; the error dialog of
# the MIDI engine is dismissed on the way.
start_qtractor() { # log name
  qtractor "$session" >"$work/qtractor-$1.log" 2>&1 &
  qtractor_pid=$!
  pids+=($qtractor_pid)
  for _ in $(seq 600); do
    kill -0 "$qtractor_pid" 2>/dev/null || fail "Qtractor ended while starting"
    if dismiss_error_dialog; then
      :
    elif xdotool search --onlyvisible --name 'daruriv\.qtr' >/dev/null 2>&1; then
      main=$(xdotool search --onlyvisible --name 'daruriv\.qtr' | head -1)
      ! grep -q "Cannot open Qtractor client" "$work/qtractor-$1.log" ||
        fail "Qtractor could not connect to its JACK server"
      return
    fi
    sleep 0.1
  done
  fail "Qtractor did not show the session"
}

# A click on an empty part of the main window, which gives it the keyboard
# focus (the track list, below the track).
focus_main_window() {
  xdotool mousemove --window "$main" 80 400 click 1
  for _ in $(seq 100); do
    still_running
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main" ] && return
    sleep 0.1
  done
  fail "the main window did not take the keyboard focus"
}

# The track's plug-in list, right of its name: its first entry.
plugin_list_x=180 plugin_list_y=179

# A visible menu of Qtractor's (a window that the window manager would not
# see), waited for.
find_menu() {
  local id
  for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --class '^Qtractor$' 2>/dev/null); do
      xwininfo -id "$id" | grep -q 'Override Redirect State: yes' && { echo "$id"; return; }
    done
    sleep 0.1
  done
}

# The plug-in list's menu, by a press of the right button held until it shows
# (a quick release picks the entry under the pointer), then an entry of it.
plugin_list_menu() { # y in the list, the entry's y in the menu
  xdotool mousemove --window "$main" $plugin_list_x "$1" mousedown 3
  local menu
  menu=$(find_menu)
  xdotool mouseup 3
  [ -n "$menu" ] || fail "the plug-in list has no menu"
  xdotool mousemove --window "$menu" 40 "$2" click 1
}
menu_add_plugin=10 menu_edit=284

# Add Plugin... in Track 1's plug-in list, then the one plug-in that the
# dialog lists (it opens on the format and the name), by a double click.
# Qtractor then shows its own form of the plug-in's parameters, which Escape
# closes.
add_plugin() {
  plugin_list_menu $((plugin_list_y + 12)) $menu_add_plugin
  local dialog
  dialog=$(find_window '^Plugins')
  [ -n "$dialog" ] || fail "no plug-in dialog"
  # The list fills once the dialog has scanned the plug-in folder.
  local taken=false
  for _ in $(seq 30); do
    still_running
    xdotool mousemove --window "$dialog" 46 55 click --repeat 2 --delay 80 1
    for _ in $(seq 10); do
      xdotool search --onlyvisible --name '^Plugins' >/dev/null 2>&1 || { taken=true; break 2; }
      sleep 0.1
    done
  done
  $taken || fail "the plug-in dialog did not take the plug-in"
  local form
  form=$(find_window "^$plugin_name - Track 1")
  [ -n "$form" ] || fail "Qtractor did not show the added plug-in"
  xdotool mousemove --window "$form" 100 20 key Escape
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$plugin_name - Track 1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "Escape did not close Qtractor's form of the plug-in"
}

# The plug-in's window, by Edit in the menu of its entry in the track's
# plug-in list. Sets `window` to the plug-in's own window inside Qtractor's
# (the innermost one).
open_plugin_window() {
  plugin_list_menu $plugin_list_y $menu_edit
  local frame
  frame=$(find_window "^$plugin_name - Track 1")
  [ -n "$frame" ] || fail "no plug-in window opened from the plug-in list"
  if [ "$scale" != 1 ]; then
    # Larger, it would cover the main window where the steps click it: to the
    # screen's right edge with it.
    local width
    width=$(xwininfo -id "$frame" | awk '/Width:/ { print $2 }')
    xdotool windowmove --sync "$frame" $((1280 - width)) 0
  fi
  for _ in $(seq 100); do
    still_running
    window=$(xwininfo -tree -id "$frame" | awk '/^ +0x/ { n = match($0, /[^ ]/); if (n > depth) { depth = n; id = $1 } } END { print id }')
    [ -n "$window" ] && return
    sleep 0.1
  done
  fail "no window of the plug-in's inside Qtractor's"
}

# The window's scale, as the user's DARURIV_SCALE gives it to every format;
# places below are in panel units, in pixels at the scale.
scale=${DARURIV_SCALE:-1}
px() { awk -v units="$1" -v scale="$scale" 'BEGIN { printf "%d", units * scale + 0.5 }'; }

# A turn of the tremolo depth knob (centre 72, 174): pressed straight above
# the centre, dragged round to level with it on the right; then a click on
# the 88.2 lamp.
turn_depth_and_light_lamp() { # window
  xdotool mousemove --window "$1" "$(px 72)" "$(px 154)" mousedown 1 \
    mousemove --window "$1" "$(px 86)" "$(px 160)" \
    mousemove --window "$1" "$(px 92)" "$(px 174)" mouseup 1
  xdotool mousemove --window "$1" "$(px 166)" "$(px 347)" click 1
}

# Polls the window's pixels until they equal the picture (all, or only the
# depth knob); the count of differing pixels is left in diff.txt.
wait_for_window() { # window expected.png all|knob
  local crop=()
  [ "$3" = knob ] && crop=(-crop "$(px 48)x$(px 48)+$(px 48)+$(px 150)" +repage)
  convert "$2" "${crop[@]}" "$work/want.png"
  for _ in $(seq 100); do
    still_running
    if timeout 10 import -window "$1" "$work/shown.png" 2>/dev/null &&
      convert "$work/shown.png" "${crop[@]}" "$work/got.png" &&
      { compare -metric AE "$work/want.png" "$work/got.png" null: 2>"$work/diff.txt" || true; } &&
      [ "$(cat "$work/diff.txt")" = 0 ]; then
      return 0
    fi
    sleep 0.2
  done
  echo "$(cat "$work/diff.txt") pixels differ" >"$work/diff.txt"
  return 1
}

# The main window's title carries "[modified]" while there is something to
# save.
main_title() { xdotool getwindowname "$main"; }

# Ctrl+S in the main window, until the title says it is saved.
save_session() {
  focus_main_window
  [[ "$(main_title)" == *"[modified]"* ]] || fail "Qtractor has nothing to save: $(main_title)"
  xdotool key ctrl+s
  for _ in $(seq 100); do
    still_running
    [[ "$(main_title)" != *"[modified]"* ]] && return
    sleep 0.1
  done
  fail "Ctrl+S did not save the session: $(main_title)"
}

# File > Exit, and Qtractor gone.
quit_qtractor() {
  focus_main_window
  xdotool mousemove --window "$main" 16 8 mousedown 1
  local menu
  menu=$(find_menu)
  xdotool mouseup 1
  [ -n "$menu" ] || fail "the File menu did not open"
  xdotool mousemove --window "$menu" 40 150 click 1
  for _ in $(seq 300); do
    if ! kill -0 "$qtractor_pid" 2>/dev/null; then
      local status=0
      wait "$qtractor_pid" || status=$?
      qtractor_pid=
      [ $status -eq 0 ] || fail "Qtractor ended with status $status when it quit"
      return
    fi
    sleep 0.1
  done
  fail "Qtractor did not quit"
}
