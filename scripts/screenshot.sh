#!/usr/bin/env bash
# Starts the program on the current X display, saves a picture of its window
# to the given file once it has shown its first value, and closes it.
# Usage: scripts/screenshot.sh PROGRAM OUTPUT.png
set -euo pipefail
program=$1
output=$2
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^knob test$' | head -n 1)
# Let the first paint and the first value arrive.
sleep 1
import -window "$window" "$output"
kill "$pid"
wait "$pid" 2>/dev/null || true
trap - EXIT
