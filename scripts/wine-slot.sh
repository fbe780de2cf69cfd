#!/usr/bin/env bash
# Runs a Windows program under Wine in the slot CTest gave the test (its
# resource "wine", in CTEST_RESOURCE_GROUP_0_WINE as "id:N,slots:1"; slot 0
# without one): the slot's Wine prefix and its X server, started by
# windows-run.sh, so that programs that run at once share neither Wine's
# one foreground window a prefix, nor the pointer and keyboard, nor the
# clipboard. Run by hand, without those servers, a program gets an X server
# of its own.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/windows-env.sh"
group=${CTEST_RESOURCE_GROUP_0_WINE:-id:0,slots:1}
slot=${group#id:}
slot=${slot%%,*}
[ "$slot" = 0 ] || export WINEPREFIX=$WINEPREFIX-$slot
if [ -n "${KNOB_WINE_DISPLAYS:-}" ]; then
  read -r -a displays <<<"$KNOB_WINE_DISPLAYS"
  export DISPLAY=${displays[slot]}
  exec "$KNOB_WINE" "$@"
fi
exec "$here/own-x.sh" "$KNOB_WINE" "$@"
