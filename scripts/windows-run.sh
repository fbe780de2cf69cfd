#!/usr/bin/env bash
# The body of the Windows stage, on its own X display: the suites through
# CTest under Wine, then the real program and the embedding example as a
# user starts and closes them.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-env.sh
# A slot (see scripts/wine-slot.sh) is a Wine prefix with its own Wine
# server, kept for the whole stage so that each program starts fast, and
# an X server of its own: slot 0 has this stage's, the others one each.
# Wine's services (its desktop, its clipboard manager) live on the X server
# they start on, and keep the prefix's clipboard in that server's
# selections: slots that shared one would paste each other's texts.
# Servers left over from an interrupted run go first.
prefixes=("$WINEPREFIX")
for ((slot = 1; slot < KNOB_WINE_SLOTS; ++slot)); do
  prefixes+=("$WINEPREFIX-$slot")
done
x_servers=()
stop_servers() {
  local prefix
  for prefix in "${prefixes[@]}"; do
    WINEPREFIX=$prefix "$KNOB_WINESERVER" -k 2>/dev/null || true
  done
  [ ${#x_servers[@]} = 0 ] || kill "${x_servers[@]}" 2>/dev/null || true
}
stop_servers
trap stop_servers EXIT
displays=("$DISPLAY")
for ((slot = 1; slot < KNOB_WINE_SLOTS; ++slot)); do
  exec {x}< <(exec Xvfb -displayfd 1 -screen 0 "${KNOB_X_SCREEN:-1024x768x24}" \
    -nolisten tcp -extension GLX 2>/dev/null)
  x_servers+=("$!")
  display=""
  read -r -t 30 display <&"$x" || true
  exec {x}<&-
  [ -n "$display" ] || { echo "windows: Xvfb did not start for slot $slot"; exit 1; }
  displays+=(":$display")
done
export KNOB_WINE_DISPLAYS="${displays[*]}"
# Wine's own services start with the first program and outlive it; started
# here, they hold none of CTest's pipes open after a test has ended.
boots=()
for ((slot = 0; slot < KNOB_WINE_SLOTS; ++slot)); do
  (
    export WINEPREFIX=${prefixes[slot]} DISPLAY=${displays[slot]}
    "$KNOB_WINESERVER" -p
    "$KNOB_WINE" wineboot </dev/null >/dev/null 2>&1 || true
  ) &
  boots+=("$!")
done
wait "${boots[@]}"
# CTest hands each test a slot; as many run at once as there are slots.
slots=build/windows/wine-slots.json
{
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"wine": ['
  for ((slot = 0; slot < KNOB_WINE_SLOTS; ++slot)); do
    printf '%s{"id": "%d", "slots": 1}' "$([ "$slot" = 0 ] || echo ', ')" "$slot"
  done
  printf ']}]}\n'
} >"$slots"
# Under Wine every drag step repaints through its GDI, many times slower
# than GTK: shorter walks and soaks unless told otherwise.
KNOB_STEPS=${KNOB_STEPS:-2000} KNOB_SOAK_MOTIONS=${KNOB_SOAK_MOTIONS:-20000} \
  ctest --test-dir build/windows --output-on-failure \
  --parallel "$KNOB_WINE_SLOTS" --resource-spec-file "$(pwd)/$slots"
export RUNNER=$KNOB_WINE KNOB_WINDOW_TIMEOUT=60
tests/program_test.sh build/windows/knob-test.exe build/windows-host/xclose \
  build/windows/knob-test.png
tests/program_test.sh build/windows-embed/knob-embed.exe \
  build/windows-host/xclose build/windows/knob-embed.png "knob embed" 354 223
tests/msaa_test.sh build/windows/knob-test.exe \
  build/windows/tests/msaa_client.exe build/windows-host/xclose
