#!/usr/bin/env bash
# A screen reader's view of the real program from another process, under
# Wine: the MSAA client finds the knob of "knob test" as a slider showing
# "0", a real drag turns it to 30, and the client then reads "30".
# Usage: msaa_test.sh KNOB-TEST.EXE MSAA-CLIENT.EXE XCLOSE
set -euo pipefail
program=$1
client=$2
xclose=$3
wine=${RUNNER:-wine}
$wine "$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^knob test$' | head -n 1)
sleep 1
read_slider() { $wine "$client" "knob test" | tr -d '\r'; }
first=$(read_slider)
echo "msaa: $first"
grep -q '^slider name="" value="0" ' <<<"$first" ||
  { echo "msaa: expected the knob as a slider at 0"; exit 1; }
# The knob's centre: 5 pixels above the window's bottom edge, 83 up from there.
eval "$(xdotool getwindowgeometry --shell "$window")"
cx=$((X + WIDTH / 2))
cy=$((Y + HEIGHT - 5 - 84))
# A click gives the Wine window the pointer, then a drag from the bottom
# through the lower left to the left: 90 degrees, 30.
xdotool mousemove "$cx" $((cy + 55)) click 1 sleep 1
xdotool mousedown 1 sleep 0.3 mousemove $((cx - 40)) $((cy + 40)) sleep 0.3 \
  mousemove $((cx - 55)) "$cy" sleep 0.3 mouseup 1 sleep 0.5
second=$(read_slider)
echo "msaa: $second"
grep -q '^slider name="" value="30" ' <<<"$second" ||
  { echo "msaa: expected the slider at 30 after the drag"; exit 1; }
"$xclose" "$window"
wait "$pid" || true
trap - EXIT
echo "msaa: a client in another process reads the knob and its new value"
