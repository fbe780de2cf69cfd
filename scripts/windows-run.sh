#!/usr/bin/env bash
# The body of the Windows stage, on its own X display: the suites through
# CTest under Wine, then the real program and the embedding example as a
# user starts and closes them.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-env.sh
# One Wine server a slot (see scripts/wine-slot.sh) for the whole stage,
# so that each program starts fast; one left over from an interrupted run
# goes first.
prefixes=("$WINEPREFIX")
for ((slot = 1; slot < KNOB_WINE_SLOTS; ++slot)); do
  prefixes+=("$WINEPREFIX-$slot")
done
stop_servers() {
  local prefix
  for prefix in "${prefixes[@]}"; do
    WINEPREFIX=$prefix "$KNOB_WINESERVER" -k 2>/dev/null || true
  done
}
stop_servers
trap stop_servers EXIT
# Wine's own services start with the first program and outlive it; started
# here, they hold none of CTest's pipes open after a test has ended.
for prefix in "${prefixes[@]}"; do
  (
    export WINEPREFIX=$prefix
    "$KNOB_WINESERVER" -p
    "$KNOB_WINE" wineboot </dev/null >/dev/null 2>&1 || true
  ) &
done
wait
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
