#!/usr/bin/env bash
# Installs the Debian packages that a task needs, when any is missing.
# Usage: scripts/deps.sh run|test|bench
# As root it installs them with apt-get; otherwise it names them and stops.
set -euo pipefail

common=(g++ cmake make libwxgtk3.2-dev libgtk-3-dev pkg-config libx11-dev xvfb xauth x11-utils xdotool)
case "${1:-test}" in
  run) packages=("${common[@]}" imagemagick) ;;
  test) packages=("${common[@]}" imagemagick libgtest-dev clang
                  at-spi2-core python3-pyatspi gir1.2-atspi-2.0 dbus-daemon dbus-bin
                  libclang-rt-14-dev valgrind pkg-config libbenchmark-dev libxtst-dev) ;;
  bench) packages=("${common[@]}" libbenchmark-dev valgrind) ;;
  *) echo "usage: $0 run|test|bench" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}" >/dev/null
