#!/usr/bin/env bash
# Checks the library as other programs take it, static and shared: installs
# each build into a scratch prefix, builds the embedding example and a
# consumer of every event road and of the XRC handler against the installed
# CMake package and runs them on the current X display, builds the example
# through pkg-config, checks that the shared libraries export nothing but
# their public interface, and builds consumers that take the source tree in
# with add_subdirectory and with FetchContent.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-env.sh
# In the build folder, at the same place in every clone, so that the
# compiler cache serves these builds too.
work=$PWD/build/embed-work
rm -rf "$work"
mkdir -p "$work"

# The shared build: the libraries alone.
if [ ! -f build/shared/CMakeCache.txt ]; then
  cmake -S . -B build/shared -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_SHARED_LIBS=ON -DKNOB_BUILD_TESTS=OFF -DKNOB_BUILD_DEMO=OFF \
    >/dev/null
fi
cmake --build build/shared --parallel "$(nproc)" >/dev/null

# Every exported symbol belongs to the public interface.
for lib in build/shared/libknob.so build/shared/libknob_xrc.so; do
  soname=$(objdump -p "$lib" | awk '/SONAME/ {print $2}')
  foreign=$(nm -DC --defined-only "$lib" | cut -d' ' -f3- |
    grep -vE '^(Knob::|KnobModel::|Knob(Classic|Arc|Filmstrip)?Art::|KnobXmlHandler::|knob_geometry::|DrawKnob\(|DrawFocusRing\(|myEVT_KNOB_(UPDATED|BEGIN|END)$|(typeinfo|typeinfo name|vtable) for (Knob|Knob(Classic|Arc|Filmstrip)?Art|KnobXmlHandler)$)' ||
    true)
  if [ -n "$foreign" ]; then
    echo "embed: $lib exports more than its interface:"
    echo "$foreign" | head -n 20
    exit 1
  fi
  echo "embed: $lib ($soname) exports only the public interface"
done

for kind in static shared; do
  build=build
  [ "$kind" = shared ] && build=build/shared
  prefix="$work/$kind"
  cmake --install "$build" --prefix "$prefix" >/dev/null
  echo "embed: the $kind build installed:"
  (cd "$prefix" && find . -type f -o -type l | sort | sed 's/^/  /')
  export LD_LIBRARY_PATH="$prefix/lib"

  cmake -S examples/embed -B "$work/example-$kind" \
    -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$work/example-$kind" --parallel "$(nproc)" >/dev/null
  # Two knobs of radius 40 and 80: at least 111 + 223 wide with the margins.
  tests/program_test.sh "$work/example-$kind/knob-embed" build/tests/xclose \
    "build/knob-embed-$kind.png" "knob embed" 354 223
  echo "embed: the example built against the installed $kind package runs"

  cmake -S tests/package_consumer -B "$work/consumer-$kind" \
    -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$work/consumer-$kind" --parallel "$(nproc)" >/dev/null
  timeout 60 "$work/consumer-$kind/consumer" 2>/dev/null

  export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
  # shellcheck disable=SC2046
  $KNOB_CCACHE g++ -std=c++17 examples/embed/main.cpp \
    -o "$work/knob-embed-pc-$kind" $(pkg-config --cflags --libs knob)
  # shellcheck disable=SC2046
  $KNOB_CCACHE g++ -std=c++17 tests/package_consumer/main.cpp \
    -o "$work/consumer-pc-$kind" $(pkg-config --cflags --libs knob-xrc knob)
  timeout 60 "$work/consumer-pc-$kind" 2>/dev/null
  echo "embed: the example and the consumer build with pkg-config ($kind)"
  unset LD_LIBRARY_PATH PKG_CONFIG_PATH
done

for fetch in OFF ON; do
  cmake -S tests/subdir_consumer -B "$work/subdir-$fetch" \
    -DUSE_FETCHCONTENT=$fetch >/dev/null
  cmake --build "$work/subdir-$fetch" --parallel "$(nproc)" >/dev/null
  "$work/subdir-$fetch/consumer"
done
echo "embed: consumers through add_subdirectory and FetchContent build the" \
  "library alone"
