#!/usr/bin/env bash
# Takes the README's pictures of sweeps from the embedding example's third
# row: the 270-degree gain knob, the whole-circle phase knob turned past its
# seam, and the tuning knob turned twice round, driven as a user would with
# xdotool on an X server of its own.
# Usage: scripts/own-x.sh scripts/sweeps-shots.sh KNOB-EMBED OUT-DIR
set -euo pipefail
program=$1
out=$2
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=$(xdotool search --sync --onlyvisible --name "^knob embed$" | head -n 1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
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
