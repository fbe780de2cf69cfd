#!/usr/bin/env bash
# Checks the library as other programs take it, static and shared: builds
# the static one with the README's embedding commands (a Release build
# without the tests and the demo), installs each build into a scratch
# prefix (headers in include/knob/), builds the embedding and undo
# examples, a consumer of every event road and of the XRC handler, and a
# program that finds wxWidgets with more components itself, before and
# after the knob, against the installed CMake package and runs them on the
# current X display (finding the knob must change none of the caller's variables),
# builds the example and the consumer through pkg-config, checks that
# neither package gives a program compile flags of GTK and ATK (only the
# library's own sources use them) and that both spellings of the headers
# work, checks that the shared libraries export nothing but their public
# interface, and builds consumers that take the source tree in with
# add_subdirectory and with FetchContent.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-env.sh
# In the build folder, at the same place in every clone, so that the
# compiler cache serves these builds too.
work=$PWD/build/embed-work
rm -rf "$work"
mkdir -p "$work"

# The static build as the README's embedding commands make it, in a folder
# of its own: no build type given, the tests and the demo left out.
readme_options=(-DKNOB_BUILD_TESTS=OFF -DKNOB_BUILD_DEMO=OFF)
readme_configure="cmake -S . -B ../knob-build ${readme_options[*]}"
if ! grep -qxF "    $readme_configure" README.md; then
  echo "embed: the README's embedding commands are not '$readme_configure'"
  exit 1
fi
readme_build=$work/readme-build
cmake -S . -B "$readme_build" "${readme_options[@]}" >/dev/null
cmake --build "$readme_build" --parallel "$(nproc)" >/dev/null
if [ -e "$readme_build/knob-test" ] || [ -e "$readme_build/tests" ]; then
  echo "embed: the README's build made the demo or the tests"
  exit 1
fi

# Include folders in compile flags that are neither the installed
# package's nor the toolkit's own: GTK's and ATK's, which only the
# library's sources use, would be among them.
wx_includes=$(wx-config --cxxflags | tr ' ' '\n' | sed -n 's/^-I//p')
foreign_includes() {  # prefix, compile flags
  grep -oE -- '-(I|isystem) ?[^ "]+' <<<"$2" | sed -E 's/^-(I|isystem) ?//' |
    sort -u | while read -r dir; do
      case $dir in "$1"/*) continue ;; esac
      grep -qxF -- "$dir" <<<"$wx_includes" || echo "$dir"
    done
}
check_includes() {  # what, prefix, compile flags
  local foreign
  foreign=$(foreign_includes "$2" "$3")
  if [ -n "$foreign" ]; then
    echo "embed: $1 gets $(wc -l <<<"$foreign") include folders of other" \
      "libraries:"
    echo "$foreign" | head -n 5 | sed 's/^/  /'
    exit 1
  fi
}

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
    grep -vE '^(Knob::|KnobModel::|Knob(Classic|Arc|Filmstrip)?Art::|Knob(Event|Validator|Persistence)::|KnobXmlHandler::|knob_geometry::|DrawKnob\(|DrawFocusRing\(|myEVT_KNOB_(UPDATED|BEGIN|END)$|(typeinfo|typeinfo name|vtable) for (Knob|Knob(Classic|Arc|Filmstrip)?Art|Knob(Event|Validator|Persistence)|KnobXmlHandler)$)' ||
    true)
  if [ -n "$foreign" ]; then
    echo "embed: $lib exports more than its interface:"
    echo "$foreign" | head -n 20
    exit 1
  fi
  echo "embed: $lib ($soname) exports only the public interface"
done

for kind in static shared; do
  build=$readme_build
  [ "$kind" = shared ] && build=build/shared
  prefix="$work/$kind"
  installed=$(cmake --install "$build" --prefix "$prefix")
  echo "embed: the $kind build installed:"
  (cd "$prefix" && find . -type f -o -type l | sort | sed 's/^/  /')
  if [ "$kind" = static ] &&
    ! grep -qxF -- '-- Install configuration: "Release"' <<<"$installed"; then
    echo "embed: the README's build is no Release one:" \
      "$(grep -F 'Install configuration' <<<"$installed")"
    exit 1
  fi
  if [ ! -f "$prefix/include/knob/knob.h" ] ||
    [ -n "$(find "$prefix/include" -maxdepth 1 -type f)" ]; then
    echo "embed: the headers are not in include/knob/ alone"
    exit 1
  fi
  export LD_LIBRARY_PATH="$prefix/lib"

  cmake -S examples/embed -B "$work/example-$kind" \
    -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$work/example-$kind" --parallel "$(nproc)" >/dev/null
  # Two knobs of radius 40 and 80: at least 111 + 223 wide with the margins.
  tests/program_test.sh "$work/example-$kind/knob-embed" build/tests/xclose \
    "build/knob-embed-$kind.png" "knob embed" 354 223
  echo "embed: the example built against the installed $kind package runs"
  # The undo example: four knobs of radius 32 with their labels.
  cmake -S examples/undo -B "$work/undo-$kind" \
    -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$work/undo-$kind" --parallel "$(nproc)" >/dev/null
  tests/program_test.sh "$work/undo-$kind/knob-undo" build/tests/xclose \
    "build/knob-undo-$kind.png" "knob undo" 300 100
  echo "embed: the undo example built against the installed $kind package runs"

  # The consumers find wxWidgets with the property grid and docking
  # themselves, before the knob and after it; finding the knob must leave
  # every variable of theirs as it was (checked as they are configured).
  # The event consumer, the same in both, is built and run once.
  for wx_first in OFF ON; do
    consumer=$work/consumer-$kind-wx-first-$wx_first
    cmake -S tests/package_consumer -B "$consumer" \
      -DCMAKE_PREFIX_PATH="$prefix" -DWX_FIRST=$wx_first \
      -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
    targets=(propgrid_consumer)
    [ "$wx_first" = OFF ] && targets+=(consumer)
    cmake --build "$consumer" --parallel "$(nproc)" \
      --target "${targets[@]}" >/dev/null
    check_includes "a program built with the $kind CMake package" \
      "$prefix" "$(grep '"command"' "$consumer/compile_commands.json")"
    for program in "${targets[@]}"; do
      timeout 60 "$consumer/$program" 2>/dev/null
    done
  done
  echo "embed: finding the $kind package changes none of the caller's" \
    "variables, with wxWidgets found before or after it"

  export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
  check_includes "a program built with the $kind pkg-config package" \
    "$prefix" "$(pkg-config --cflags knob-xrc knob)"
  # Both spellings of the headers, through either package.
  # shellcheck disable=SC2046
  printf '#include <knob/knob.h>\n#include <knob/knob_xrc.h>\n' |
    g++ -std=c++17 -fsyntax-only -x c++ - \
      $(pkg-config --cflags knob-xrc knob)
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
