#!/usr/bin/env bash
# Installs the Debian packages that a task needs, when any is missing.
# Usage: scripts/deps.sh run|test|bench|windows
# "test" includes the Windows cross build's packages unless KNOB_WINDOWS=0.
# As root it installs them with apt-get; otherwise it names them and stops.
set -euo pipefail

common=(g++ cmake make ccache libwxgtk3.2-dev libgtk-3-dev pkg-config libx11-dev xvfb xauth x11-utils xdotool)
set -- "${1:-test}"
case "$1" in
  run) packages=("${common[@]}" imagemagick) ;;
  test) packages=("${common[@]}" imagemagick libgtest-dev clang
                  at-spi2-core python3-pyatspi gir1.2-atspi-2.0 dbus-daemon dbus-bin
                  valgrind pkg-config libbenchmark-dev libxtst-dev locales
                  sway grim libwayland-dev libxkbcommon-dev) ;;
  bench) packages=("${common[@]}" libbenchmark-dev valgrind) ;;
  windows) packages=() ;;
  *) echo "usage: $0 run|test|bench|windows" >&2; exit 2 ;;
esac
# The Windows build: MinGW-w64, Wine, and what apt's source command and the
# toolkit's configure need.
windows=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
         mingw-w64-tools wine wine64 dpkg-dev xz-utils make xvfb xauth x11-utils
         xdotool imagemagick libgtest-dev)
if [ "$1" = windows ] || { [ "$1" = test ] && [ "${KNOB_WINDOWS:-1}" != 0 ]; }; then
  packages+=("${windows[@]}")
fi

updated=""
install_missing() {  # packages...
  local missing=() p status
  for p in "$@"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  [ -n "$updated" ] || apt-get update -qq
  updated=1
  apt-get install -y -qq "${missing[@]}" >/dev/null
}
install_missing "${packages[@]}"
# The sanitizers' and the fuzzer's runtime belongs to the clang that is
# installed: its major version names the package.
if [ "$1" = test ]; then
  clang_major=$(clang -dumpversion | cut -d. -f1)
  install_missing "libclang-rt-$clang_major-dev"
fi
