#!/usr/bin/env bash
# Starts the real program, checks that its one window "knob test" appears,
# fitted to its content, saves a screenshot, and stops the program.
# Usage: program_test.sh PROGRAM SCREENSHOT.png
set -euo pipefail
program=$1
shot=$2
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^knob test$' | head -n 1)
[ -n "$window" ] || { echo "no window titled 'knob test'"; exit 1; }
count=$(xdotool search --onlyvisible --pid "$pid" --name '.' | wc -l)
[ "$count" -eq 1 ] || { echo "expected one window, found $count"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window $WIDTH x $HEIGHT"
# The knob alone wants 167 x 167, plus the margins and the text box.
[ "$WIDTH" -ge 177 ] && [ "$HEIGHT" -gt 187 ] || { echo "window too small"; exit 1; }
sleep 1
import -window "$window" "$shot"
kill -0 "$pid" || { echo "the program died"; exit 1; }
echo "screenshot: $shot"
