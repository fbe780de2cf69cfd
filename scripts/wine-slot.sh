#!/usr/bin/env bash
# Runs a Windows program under Wine in the prefix of the slot CTest gave the
# test (its resource "wine", in CTEST_RESOURCE_GROUP_0_WINE as "id:N,slots:1";
# slot 0 without one) and on an X server of its own, so that test programs
# that run at once share neither Wine's foreground window nor the pointer
# and keyboard. The slots' Wine servers are started by windows-run.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/windows-env.sh"
group=${CTEST_RESOURCE_GROUP_0_WINE:-id:0,slots:1}
slot=${group#id:}
slot=${slot%%,*}
[ "$slot" = 0 ] || export WINEPREFIX=$WINEPREFIX-$slot
exec "$here/own-x.sh" "$KNOB_WINE" "$@"
