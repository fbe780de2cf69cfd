#!/usr/bin/env bash
# Runs a command on a virtual X server of its own (Xvfb on the first free
# display, chosen by the server itself), so that tests that move the pointer
# and take the keyboard can run side by side. Exits with the command's status.
# KNOB_X_SCREEN sets the screen (1024x768x24 unless set).
#
# Without GLX, which nothing here draws with: loading it (Mesa and LLVM in
# the server, and GDK asking for it in every client) took about half of the
# start of a short test.
set -euo pipefail
# The server writes its display number to the pipe once it takes clients;
# reading it waits exactly that long, and ends at once if the server dies.
coproc XVFB {
  exec Xvfb -displayfd 3 -screen 0 "${KNOB_X_SCREEN:-1024x768x24}" \
    -nolisten tcp -extension GLX 3>&1 >/dev/null 2>&1
}
server=$XVFB_PID
cleanup() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
}
trap cleanup EXIT
display=""
read -r -t 30 display <&"${XVFB[0]}" || true
[ -n "$display" ] || { echo "own-x: Xvfb did not start" >&2; exit 1; }
status=0
DISPLAY=:$display XAUTHORITY= "$@" || status=$?
exit "$status"
