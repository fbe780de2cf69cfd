#!/usr/bin/env bash
# Takes the README's pictures of the value tip and the editor, and of the
# sweeps in the third row (the 270-degree gain knob, the whole-circle phase
# knob turned past its seam, the tuning knob turned twice round), from the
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
# The third row's discs (radius 32) stand 98 pixels above the window's
# bottom: the phase knob in the middle, the tuning knob 110 pixels right.
row=$((Y + HEIGHT - 98))
# A drag in circles of 20 pixels around (cx, cy), `quarters` quarter turns
# clockwise from straight below, in steps of 15 degrees.
circle() {  # cx cy quarters
  local cx=$1 cy=$2 steps=$(($3 * 6)) i x y
  xdotool mousemove "$cx" $((cy + 20)) mousedown 1
  sleep 0.2
  for i in $(seq 1 "$steps"); do
    read -r x y < <(awk -v i="$i" -v cx="$cx" -v cy="$cy" 'BEGIN {
      a = i * 3.14159265358979 / 12
      printf "%d %d\n", cx - 20 * sin(a), cy + 20 * cos(a) }')
    xdotool mousemove "$x" "$y"
    sleep 0.03
  done
  sleep 0.2
  xdotool mouseup 1
  sleep 0.5
}
# The tuning knob twice round and a quarter on; the phase knob on from 90
# degrees by one and a quarter turns, across its seam.
circle $((X + WIDTH / 2 + 110)) "$row" 9
circle $((X + WIDTH / 2 - 1)) "$row" 5
# Each knob of the row, with its label lines.
for knob in gain:-218 phase:-108 tuning:0; do
  name=${knob%%:*}
  left=$((WIDTH / 2 + 110 - 55 + ${knob##*:}))
  import -window root -crop "110x150+$((X + left))+$((row - 50))" \
    "$out/knob-$name.png"
done
