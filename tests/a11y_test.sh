#!/usr/bin/env bash
# Runs the AT-SPI client against the accessibility test program on the
# current X display, with a private D-Bus session (its accessibility bus
# starts on demand). Usage: a11y_test.sh PROGRAM [WRAPPER...]
set -euo pipefail
unset NO_AT_BRIDGE
exec dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/a11y_client.py" "$@"
