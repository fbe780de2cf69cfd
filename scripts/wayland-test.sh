#!/usr/bin/env bash
# The Wayland stage: the knob test program and a knob with keys, wheel, tip
# and text entry on a headless Wayland compositor with real input.
#
# The compositor is sway (Debian's sway 1.7 on wlroots' headless backend,
# drawing with its software renderer): it has the virtual pointer and
# keyboard protocols that give its seat real input devices, places windows
# where swaymsg says, and grim reads its output. sway will not run as root,
# so as root it runs as a system user of its own, knob-wayland, made here
# once; the clients run as the caller. Everything this starts runs in one
# session and is ended at the end, also on failure or interruption.
#
# Usage: scripts/wayland-test.sh [BUILD]   (build/ unless given)
# Screenshots go to BUILD/wayland/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shots=$build/wayland
mkdir -p "$shots"
for program in sway swaymsg grim "$build/tests/wl_input" \
  "$build/tests/knob_wayland_app" "$build/knob-test"; do
  command -v "$program" >/dev/null ||
    { echo "wayland: $program is missing" >&2; exit 1; }
done

user=knob-wayland
runtime=$(mktemp -d "${TMPDIR:-/tmp}/knob-wayland.XXXXXX")
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  # Another run may make the user at the same moment.
  id -u "$user" >/dev/null 2>&1 ||
    useradd --system --no-create-home --home-dir /nonexistent \
      --shell /usr/sbin/nologin "$user" 2>/dev/null || id -u "$user" >/dev/null
  chown "$user": "$runtime"
  as_user=(setpriv --reuid="$user" --regid="$user" --clear-groups --)
fi
chmod 700 "$runtime"

sway_pid=""
clients_pid=""
stop() {
  local status=$?
  if [ -n "$clients_pid" ]; then
    kill -TERM -- "-$clients_pid" 2>/dev/null || true
    wait "$clients_pid" 2>/dev/null || true
  fi
  if [ -n "$sway_pid" ]; then
    # sway leads a session of its own: the signal reaches it and whatever
    # it started.
    kill -TERM -- "-$sway_pid" 2>/dev/null || true
    for _ in $(seq 50); do
      kill -0 "$sway_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL -- "-$sway_pid" 2>/dev/null || true
    wait "$sway_pid" 2>/dev/null || true
  fi
  # Whatever is left of the two sessions this stage started: programs
  # that put themselves into the background.
  local session
  for session in $sway_pid $clients_pid; do
    pkill -KILL -s "$session" 2>/dev/null || true
  done
  rm -rf "$runtime" "$runtime.clients"
  exit "$status"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# One output of 1024 x 768, windows floating at their own size, no
# borders, no bar, no X server.
cat >"$runtime/config" <<'EOF'
output * resolution 1024x768 position 0 0 scale 1
swaybg_command -
for_window [app_id=".*"] floating enable
default_border none
default_floating_border none
focus_follows_mouse no
xwayland disable
EOF
[ ${#as_user[@]} -eq 0 ] || chown "$user": "$runtime/config"

setsid "${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$runtime" \
  XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
  WLR_RENDERER=pixman sway -c "$runtime/config" >"$shots/sway.log" 2>&1 &
sway_pid=$!
socket=""
for _ in $(seq 200); do
  socket=$(cd "$runtime" && ls sway-ipc.*.sock 2>/dev/null | head -n 1 || true)
  [ -n "$socket" ] && [ -S "$runtime/wayland-1" ] && break
  kill -0 "$sway_pid" 2>/dev/null ||
    { cat "$shots/sway.log"; echo "wayland: sway did not start" >&2; exit 1; }
  sleep 0.05
done
[ -n "$socket" ] || { echo "wayland: sway did not start" >&2; exit 1; }

# The clients: GTK on Wayland alone, with a runtime folder and a D-Bus
# session of their own (for the assistive client that reads the knob test
# program's values); they reach the compositor by its socket's path.
unset DISPLAY NO_AT_BRIDGE
mkdir -m 700 "$runtime.clients"
export XDG_RUNTIME_DIR=$runtime.clients WAYLAND_DISPLAY=$runtime/wayland-1 \
  SWAYSOCK=$runtime/$socket GDK_BACKEND=wayland
setsid dbus-run-session -- /usr/bin/python3 tests/wayland/wayland_test.py \
  "$build" "$shots" &
clients_pid=$!
status=0
wait "$clients_pid" || status=$?
clients_pid=""
exit "$status"
