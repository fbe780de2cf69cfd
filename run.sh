#!/usr/bin/env bash
# Installs what is missing, builds, and starts the knob test program. With no
# display it runs the program on a virtual X server and saves a screenshot.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh run
source scripts/build-env.sh
scripts/build.sh
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec build/knob-test
fi
# The same start, screenshot and close as the program's own test.
xvfb-run -a -s "-screen 0 1024x768x24" \
  tests/program_test.sh build/knob-test build/tests/xclose build/knob-test.png \
  >/dev/null
echo "No display: ran the program on a virtual X server."
echo "Screenshot of its window: $(pwd)/build/knob-test.png"
