#!/usr/bin/env bash
# Takes the README's pictures of the value tip and the editor from the
# embedding example, driven as a user would with xdotool on an X server of
# its own. Usage: scripts/own-x.sh scripts/docs-shots.sh KNOB-EMBED OUT-DIR
set -euo pipefail
program=$1
out=$2
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=$(xdotool search --sync --name "^knob embed$" | head -n 1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
# The frequency knob is the last column, at the top right: 112 pixels
# square (radius 40) inside 15 pixels of borders.
cx=$((X + WIDTH - 15 - 56))
cy=$((Y + 15 + 56))
xdotool mousemove "$cx" $((cy + 30)) mousedown 1
sleep 0.3
for step in 10 20 30; do
  xdotool mousemove $((cx - step)) $((cy + 30 - step / 2))
  sleep 0.1
done
sleep 0.5
# The tip stands outside the window, to the right of the knob.
import -window root -crop "$((WIDTH + 120))x$((HEIGHT + 20))+$X+$Y" \
  "$out/knob-tip.png"
xdotool mouseup 1
sleep 0.8
# The editor: Enter on the knob that the press focused, a value typed.
xdotool key Return
sleep 0.4
xdotool type --delay 60 "1.5e3 Hz"
sleep 0.4
import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" "$out/knob-editor.png"
xdotool key Return
sleep 0.4
import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" "$out/knob-typed.png"
