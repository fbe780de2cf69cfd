#!/usr/bin/env bash
# Checks the library as other programs take it: installs it into a scratch
# prefix, builds the embedding example against the installed CMake package
# and runs it on the current X display, builds the same example through
# pkg-config, and builds consumers that take the source tree in with
# add_subdirectory and with FetchContent.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install build --prefix "$work/prefix" >/dev/null
echo "embed: installed into a scratch prefix:"
(cd "$work/prefix" && find . -type f | sort | sed 's/^/  /')

cmake -S examples/embed -B "$work/example" -DCMAKE_PREFIX_PATH="$work/prefix" \
  >/dev/null
cmake --build "$work/example" --parallel "$(nproc)" >/dev/null
# Two knobs of radius 40 and 80: at least 111 + 223 wide with the margins.
tests/program_test.sh "$work/example/knob-embed" build/tests/xclose \
  build/knob-embed.png "knob embed" 354 223
echo "embed: the example built against the installed package runs"

export PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig"
# shellcheck disable=SC2046
g++ -std=c++17 examples/embed/main.cpp -o "$work/knob-embed-pc" \
  $(pkg-config --cflags --libs knob)
echo "embed: the example builds with pkg-config"

for fetch in OFF ON; do
  cmake -S tests/subdir_consumer -B "$work/subdir-$fetch" \
    -DUSE_FETCHCONTENT=$fetch >/dev/null
  cmake --build "$work/subdir-$fetch" --parallel "$(nproc)" >/dev/null
  "$work/subdir-$fetch/consumer"
done
echo "embed: consumers through add_subdirectory and FetchContent build the" \
  "library alone"
