#!/usr/bin/env bash
# Starts a program, checks that its one window (titled "knob test" unless
# TITLE says otherwise) appears,
# fitted to its content, saves a screenshot, then closes the window as a
# window manager would and checks that the program ends cleanly.
# Usage: program_test.sh PROGRAM XCLOSE SCREENSHOT.png [TITLE [MIN-W MIN-H]]
# RUNNER, if set, runs the program (wine64 for a Windows build).
set -euo pipefail
program=$1
xclose=$2
shot=$3
title=${4:-knob test}
# The knob test window: the knob alone wants 167 x 167, plus the margins and
# the text box.
min_width=${5:-177}
min_height=${6:-188}
${RUNNER:-} "$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=$(timeout "${KNOB_WINDOW_TIMEOUT:-20}" xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
[ -n "$window" ] || { echo "no window titled '$title'"; exit 1; }
count=$(xdotool search --onlyvisible --pid "$pid" --name '.' | wc -l)
[ "$count" -eq 1 ] || { echo "expected one window, found $count"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window $WIDTH x $HEIGHT"
[ "$WIDTH" -ge "$min_width" ] && [ "$HEIGHT" -ge "$min_height" ] ||
  { echo "window too small"; exit 1; }
sleep 1
import -window "$window" "$shot"
kill -0 "$pid" || { echo "the program died"; exit 1; }
echo "screenshot: $shot"
"$xclose" "$window"
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then echo "still running after close"; exit 1; fi
trap - EXIT
wait "$pid"
echo "closed: the program ended with status $?"
