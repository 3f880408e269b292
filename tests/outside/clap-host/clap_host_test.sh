#!/usr/bin/env bash
# Daruriv.clap in the CLAP reference host (clap-host), as a user runs it: on
# a display and a JACK server of its own, a sine through it comes out
# modulated at the tremolo's rate, the host lists the parameters with our
# names and texts, the window embeds and shows the panel as daruriv-editor-png
# draws it, a knob turned in it reaches the host as one gesture, and the host
# quits cleanly (it ends itself on a plug-in's misbehaviour). Exits 77
# (skipped) where the host or its packages are missing.
# usage: clap_host_test.sh TOOLS_DIR DARURIV_CLAP DARURIV_EDITOR_PNG PARAMETER_CONTRACT
set -euo pipefail
. "$(dirname "$0")/../own_shm.sh"
tools=$1 plugin=$(realpath "$2") editor_png=$3 contract=$4
host_dir=$tools/clap-host
skip() {
  echo "SKIPPED: $*"
  exit 77
}
[ -x "$host_dir/clap-host" ] || skip "no clap-host in $host_dir"
for tool in Xvfb jackd jack_lsp xdotool xwininfo import compare /usr/bin/python3; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
/usr/bin/python3 -c 'import jack, numpy' 2>/dev/null || skip "python3-jack-client or python3-numpy missing"

work=$(mktemp -d /tmp/daruriv-clap-host.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -n "${KEEP:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  echo "--- host stdout"; cat "$work/host.out" || true
  echo "--- host stderr"; tail -20 "$work/host.err" || true
  exit 1
}

# A display of its own, numbered by the server; a JACK server of its own name.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -1 "$work/display")
export JACK_DEFAULT_SERVER=daruriv-$$ JACK_NO_AUDIO_RESERVATION=1
jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 >"$work/jack.log" 2>&1 &
pids+=($!)
# Up once it answers a client, however long a busy machine makes it take.
for _ in $(seq 200); do JACK_NO_START_SERVER=1 jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done
JACK_NO_START_SERVER=1 jack_lsp >/dev/null 2>&1 || fail "the JACK server did not start"

# The host keeps its settings where it is told (the tools folder is read-only).
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
"$host_dir/run-host.sh" "$plugin" >"$work/host.out" 2>"$work/host.err" &
host=$!
pids+=($host)
for _ in $(seq 100); do grep -q '^TRACE ACTIVATE' "$work/host.out" && break; sleep 0.1; done
grep -q '^TRACE ACTIVATE' "$work/host.out" || fail "the host did not activate the plug-in"

/usr/bin/python3 "$host_dir/jackprobe.py" 3 1000 0.5 >"$work/probe.out" 2>&1 ||
  fail "the probe failed: $(cat "$work/probe.out")"
cat "$work/probe.out"

# Factory program 0: tremolo speed 0.174999 at mode 7 is 0.174999 * 10 *
# 48000 / 18002 = 4.67 Hz at 48 kHz, depth 0.634999, no panner.
for channel in L R; do
  line=$(grep "^$channel: envelope modulation peak at" "$work/probe.out") ||
    fail "no envelope for $channel"
  rate=$(awk '{print $6}' <<<"$line")
  awk -v r="$rate" 'BEGIN { exit !(r > 4.5 && r < 4.85) }' ||
    fail "$channel is modulated at $rate Hz, not the tremolo's 4.67 Hz"
  levels=$(grep "^$channel: peak=" "$work/probe.out")
  min=$(sed -E 's/.*env_min=([0-9.]+).*/\1/' <<<"$levels")
  max=$(sed -E 's/.*env_max=([0-9.]+).*/\1/' <<<"$levels")
  awk -v a="$min" -v b="$max" 'BEGIN { exit !(a < 0.6 * b) }' ||
    fail "$channel hardly dips: envelope $min to $max"
done

# The parameter list, as the host scanned it: ids, names, ranges, texts. It
# scans before it activates, so the speed shows at the lamp's own rate.
expect_param() { # id name min max default text
  grep -qF "TRACE PARAM scan id=$1 name=\"$2\" module=\"\" min=$3 max=$4 default=$5 " \
    "$work/host.out" || fail "parameter $1 is not listed as \"$2\" $3..$4 default $5"
  grep "TRACE PARAM scan id=$1 " "$work/host.out" | grep -qF "text=\"$6\"" ||
    fail "parameter $1 does not show \"$6\""
}
# Each row of the tests' contract: the host prints the default as the float's
# ten significant digits.
count=0
while IFS=$'\t' read -r id name _ _ minimum maximum default _ text; do
  shown=$(/usr/bin/python3 -c 'import struct, sys
print("%.10g" % struct.unpack("f", struct.pack("f", float(sys.argv[1])))[0])' "$default")
  expect_param "$id" "$name" "$minimum" "$maximum" "$shown" "$text"
  count=$((count + 1))
done < <(grep -v '^#' "$contract")
ids=$(grep -o '^TRACE PARAM scan id=[0-9]*' "$work/host.out" | sort -u | wc -l)
[ "$ids" -eq "$count" ] || fail "$ids parameters listed, not the contract's $count"
# The window: embedded at its size, the single child of the host's parent,
# showing factory program 0 as the panel draws it anywhere.
grep -q '^TRACE GUI embedded api=x11 width=253 height=400 ' "$work/host.out" ||
  fail "the window is not embedded at 253 x 400"
parent=$(grep '^TRACE GUI embedded' "$work/host.out" | sed -E 's/.*parent=(0x[0-9a-f]+).*/\1/')
child=$(xwininfo -children -id "$parent" | grep -oE '^ +0x[0-9a-f]+' | head -1 | tr -d ' ')
[ -n "$child" ] || fail "no window in the host's parent $parent"
left=$(xwininfo -id "$child" | awk '/Absolute upper-left X/ {print $4}')
top=$(xwininfo -id "$child" | awk '/Absolute upper-left Y/ {print $4}')
"$editor_png" --program 0 "$work/expected.png" >/dev/null
import -window "$child" "$work/shown.png"
differing=$(compare -metric AE "$work/expected.png" "$work/shown.png" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "the window differs from the panel in $differing pixels"

# A turn of the tremolo depth knob (its centre at 72, 174 in the window):
# one gesture, with its values between.
xdotool mousemove $((left + 52)) $((top + 184)) mousedown 1
sleep 0.2
xdotool mousemove $((left + 72)) $((top + 152))
sleep 0.2
xdotool mousemove $((left + 92)) $((top + 184))
sleep 0.2
xdotool mouseup 1
sleep 0.5
grep -q '^TRACE GESTURE begin id=0$' "$work/host.out" || fail "no gesture began"
grep -q '^TRACE GESTURE end id=0$' "$work/host.out" || fail "the gesture did not end"
[ "$(grep -c '^TRACE PARAM from-plugin id=0 ' "$work/host.out")" -ge 2 ] ||
  fail "the host heard no values of the turn"
[ "$(grep -c '^TRACE GESTURE' "$work/host.out")" -eq 2 ] || fail "not one gesture"

# File > Quit: the host deactivates the plug-in and ends with 0.
kill -0 "$host" 2>/dev/null || fail "the host ended by itself"
xdotool mousemove 20 8 click 1
sleep 0.5
xdotool mousemove 40 77 click 1
for _ in $(seq 50); do kill -0 "$host" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$host" || status=$?
[ "$status" -eq 0 ] || fail "the host ended with $status"
grep -q '^TRACE DEACTIVATE' "$work/host.out" || fail "the host did not deactivate the plug-in"
echo "clap-host ran Daruriv.clap: modulated audio, its parameters listed, its window embedded"
echo "as drawn, a knob's turn heard as one gesture, a clean quit."
