#!/usr/bin/env bash
# Regenerates the pictures of the running application that the README and
# the manual show (docs/images/): Varnel under a private X server with the
# simulated boards, a stuck bit injected into the loopback wire, driven with
# real key presses — Generate and Capture, Stop, Compare, Next difference —
# and photographed. A second start shows the panes in List and Analog mode.
#   scripts/screenshot.sh [BUILD]      needs Xvfb, xdotool and ImageMagick
set -euo pipefail
build=$(realpath "${1:-build}")
out=$(realpath "$(dirname "$0")/../docs/images")
for tool in Xvfb xdotool import convert; do
  command -v $tool >/dev/null || { echo "screenshot.sh needs $tool (Debian: xvfb, xdotool, imagemagick)"; exit 2; }
done

work=$(mktemp -d)
display=:$((200 + RANDOM % 100))
Xvfb "$display" -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
varnel=
trap 'if [ -n "$varnel" ]; then kill "$varnel" 2>/dev/null || true; fi; kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=$display HOME=$work/home XDG_CONFIG_HOME=$work/home XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# The simulated bench with bit 4 of the wire stuck at 1.
cp -r "$build/drivers" "$work/drivers"
sed -i 's/^Stuck1=.*/Stuck1=16/' "$work/drivers/SORELSCP.INC"

# Starts Varnel with the given pane modes (0 Digital, 1 List, 2 Analog),
# runs one test cycle and compares; leaves the window id in $wid.
run_cycle() {
  mkdir -p "$HOME/Sorel Labs Inc."
  printf '[Output]\nDrawMode=%s\n[Input]\nDrawMode=%s\n' "$1" "$2" >"$HOME/Sorel Labs Inc./Varnel.conf"
  VARNEL_DRIVER_DIR="$work/drivers" "$build/varnel" >"$work/varnel.log" 2>&1 &
  varnel=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Varnel' | head -1)
  xdotool windowsize "$wid" 1100 640
  xdotool windowfocus --sync "$wid"
  sleep 1
  xdotool key F6    # Generate and Capture
  sleep 4
  xdotool key F6    # Stop
  sleep 1
  xdotool key F2    # Compare
  sleep 2
  xdotool key F3    # Next difference
  sleep 1
}

# Closes the window; the program this script started ends by its own id if it is still there.
stop_varnel() {
  xdotool key --window "$wid" alt+F4 2>/dev/null || true
  sleep 1
  if [ -n "$varnel" ]; then kill "$varnel" 2>/dev/null || true; wait "$varnel" 2>/dev/null || true; fi
  varnel=
  sleep 0.5
}

# Half of the window below the menu bar: the Output pane (left) or the Input pane.
pane() { # $1 window png, $2 left|right, $3 out
  local w h
  w=$(identify -format %w "$1"); h=$(identify -format %h "$1")
  local x=0; [ "$2" = right ] && x=$((w / 2))
  convert "$1" -crop "$((w / 2))x$((h - 120))+$x+25" +repage "$3"
}

run_cycle 0 0
import -window "$wid" "$out/varnel-main.png"
pane "$out/varnel-main.png" left "$out/view-timing.png"
stop_varnel

run_cycle 2 1
import -window "$wid" "$work/modes.png"
pane "$work/modes.png" left "$out/view-analog.png"
pane "$work/modes.png" right "$out/view-list.png"
stop_varnel
echo "Wrote $(ls "$out" | tr '\n' ' ')into $out"
