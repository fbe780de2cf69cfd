#!/usr/bin/env bash
# The Windows stage: cross-builds the library, knob::xrc, the test program,
# the suites and the embedding example for wxMSW with MinGW-w64, and runs
# them under Wine on an X server of their own with real input. The one-time
# set-up (the toolkit, GoogleTest, the Wine prefix) is cached outside the
# clone by scripts/windows-setup.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-env.sh
root=$(pwd)
scripts/windows-setup.sh
# The set-up's reading of apt's sources, in both forms and broken ones.
tests/windows_setup_test.sh
# Read after the set-up: it names the toolkit's version and so its prefix.
source scripts/windows-env.sh

wx_config=$KNOB_MSW_PREFIX/bin/wx-config
build=build/windows
configure() {  # build folder, extra options...
  local dir=$1
  shift
  # A build made against another toolkit (a newer source version) starts
  # anew.
  if [ -f "$dir/CMakeCache.txt" ]; then
    grep -q "^wxWidgets_CONFIG_EXECUTABLE:[A-Z]*=$wx_config\$" \
      "$dir/CMakeCache.txt" && return 0
    rm -rf "$dir"
  fi
  cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DwxWidgets_CONFIG_EXECUTABLE="$wx_config" \
    -DCMAKE_PREFIX_PATH="$KNOB_MSW_PREFIX" "$@" >/dev/null
}
configure "$build"
cmake --build "$build" --parallel "$(nproc)"
# Without XRC: the library alone.
configure build/windows-noxrc -DKNOB_XRC=OFF -DKNOB_BUILD_TESTS=OFF \
  -DKNOB_BUILD_DEMO=OFF
cmake --build build/windows-noxrc --parallel "$(nproc)" >/dev/null
echo "windows: the library builds without XRC"

# The window closer is a program of this machine's.
mkdir -p build/windows-host
if [ ! -x build/windows-host/xclose ] || [ tests/xclose.cpp -nt build/windows-host/xclose ]; then
  g++ -O1 tests/xclose.cpp -o build/windows-host/xclose -lX11
fi

# The installed package, for the embedding example.
prefix=$root/build/windows-install
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
rm -rf build/windows-embed
cmake -S examples/embed -B build/windows-embed \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build build/windows-embed --parallel "$(nproc)" >/dev/null
echo "windows: the embedding example builds against the installed package"

# An X server whose display the server itself picks: the stage may start
# beside other tests that start X servers of their own.
scripts/own-x.sh scripts/windows-run.sh
