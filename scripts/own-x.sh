#!/usr/bin/env bash
# Runs a command on a virtual X server of its own (Xvfb on the first free
# display, chosen by the server itself), so that tests that move the pointer
# and take the keyboard can run side by side. Exits with the command's status.
# KNOB_X_SCREEN sets the screen (1024x768x24 unless set).
set -euo pipefail
ready=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${KNOB_X_SCREEN:-1024x768x24}" -nolisten tcp 3>"$ready" 2>/dev/null &
server=$!
cleanup() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -f "$ready"
}
trap cleanup EXIT
for _ in $(seq 400); do
  [ -s "$ready" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.025
done
display=$(head -n 1 "$ready")
[ -n "$display" ] || { echo "own-x: Xvfb did not start" >&2; exit 1; }
status=0
DISPLAY=:$display XAUTHORITY= "$@" || status=$?
exit "$status"
