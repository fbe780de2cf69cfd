#!/usr/bin/env bash
# Runs the real program under valgrind's memcheck on the current X display:
# starts it, turns the knob with real pointer input, closes the window, and
# fails on any memory error or on memory definitely lost from our code.
# Usage: scripts/memcheck.sh PROGRAM XCLOSE
set -euo pipefail
cd "$(dirname "$0")/.."
program=$1
xclose=$2
log=$(mktemp)
valgrind --tool=memcheck --error-exitcode=3 --leak-check=full \
  --show-leak-kinds=definite --errors-for-leak-kinds=definite \
  --suppressions=tests/valgrind.supp --num-callers=30 \
  --log-file="$log" "$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -f "$log"' EXIT
window=$(timeout 180 xdotool search --sync --onlyvisible --name '^knob test$' | head -n 1)
sleep 3
eval "$(xdotool getwindowgeometry --shell "$window")"
# The knob's centre: 5 pixels above the bottom edge, 83 pixels up from there.
cx=$((X + WIDTH / 2))
cy=$((Y + HEIGHT - 5 - 84))
xdotool mousemove "$cx" $((cy + 55)) sleep 0.5 mousedown 1 sleep 0.5
for p in "-40 40" "-55 0" "-40 -40" "0 -55" "40 -40" "0 -55"; do
  set -- $p
  xdotool mousemove $((cx + $1)) $((cy + $2)) sleep 0.5
done
xdotool mouseup 1 sleep 1
"$xclose" "$window"
status=0
wait "$pid" || status=$?
trap - EXIT
grep -E "ERROR SUMMARY|definitely lost|Invalid|uninitialised" "$log" || true
if [ "$status" -ne 0 ]; then
  echo "memcheck: FAILED (status $status); the full report:"
  cat "$log"
  cp "$log" "${MEMCHECK_LOG:-/dev/null}" 2>/dev/null || true
  rm -f "$log"
  exit 1
fi
rm -f "$log"
echo "memcheck: passed, no memory errors and nothing of ours definitely lost"
