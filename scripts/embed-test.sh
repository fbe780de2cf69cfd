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
#
# The steps that do not depend on each other (each configure and build of
# a consumer above all, most of whose time is CMake finding the toolkit
# through wx-config) run side by side, each with a log of its own, shown
# in a fixed order once it is done. The programs take the display one at a
# time: on a server without a window manager their windows would overlap
# and be found by each other's title.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-env.sh
# In the build folder, at the same place in every clone, so that the
# compiler cache serves these builds too.
work=$PWD/build/embed-work
rm -rf "$work"
mkdir -p "$work"

# Runs a step in the background, its output in $work/NAME.log.
declare -A step_pids=()
step() {  # name, command...
  local name=$1
  shift
  ("$@") >"$work/$name.log" 2>&1 &
  step_pids[$name]=$!
}
# Waits for a step and shows its output. A failed step fails the check,
# once the steps still running are done (nothing is left behind).
finish() {  # name...
  local name status
  for name; do
    status=0
    wait "${step_pids[$name]}" || status=$?
    unset "step_pids[$name]"
    cat "$work/$name.log"
    if [ "$status" -ne 0 ]; then
      echo "embed: the step '$name' failed (status $status)"
      wait
      exit 1
    fi
  done
}
# Runs a program on the display, alone there.
on_display() {  # command...
  flock "$work/display.lock" "$@"
}

# The static build as the README's embedding commands make it, in a folder
# of its own: no build type given, the tests and the demo left out.
readme_options=(-DKNOB_BUILD_TESTS=OFF -DKNOB_BUILD_DEMO=OFF)
readme_configure="cmake -S . -B ../knob-build ${readme_options[*]}"
if ! grep -qxF "    $readme_configure" README.md; then
  echo "embed: the README's embedding commands are not '$readme_configure'"
  exit 1
fi
readme_build=$work/readme-build
readme_library() {
  cmake -S . -B "$readme_build" "${readme_options[@]}" >/dev/null
  cmake --build "$readme_build" --parallel "$(nproc)" >/dev/null
  if [ -e "$readme_build/knob-test" ] || [ -e "$readme_build/tests" ]; then
    echo "embed: the README's build made the demo or the tests"
    exit 1
  fi
}
step readme readme_library

# The shared build: the libraries alone. Every exported symbol belongs to
# the public interface.
shared_library() {
  if [ ! -f build/shared/CMakeCache.txt ]; then
    cmake -S . -B build/shared -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DBUILD_SHARED_LIBS=ON -DKNOB_BUILD_TESTS=OFF -DKNOB_BUILD_DEMO=OFF \
      >/dev/null
  fi
  cmake --build build/shared --parallel "$(nproc)" >/dev/null
  local lib soname foreign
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
}
step shared shared_library

# Consumers that take the source tree in with add_subdirectory and with
# FetchContent: they need no installed package, so they start at once.
subdir_consumer() {  # USE_FETCHCONTENT
  cmake -S tests/subdir_consumer -B "$work/subdir-$1" \
    -DUSE_FETCHCONTENT="$1" >/dev/null
  cmake --build "$work/subdir-$1" --parallel "$(nproc)" >/dev/null
  "$work/subdir-$1/consumer"
}
for fetch in OFF ON; do
  step "subdir-$fetch" subdir_consumer "$fetch"
done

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

# Installs a build into its scratch prefix and checks what it installed.
install_package() {  # kind, build
  local prefix=$work/$1 installed
  installed=$(cmake --install "$2" --prefix "$prefix")
  echo "embed: the $1 build installed:"
  (cd "$prefix" && find . -type f -o -type l | sort | sed 's/^/  /')
  if [ "$1" = static ] &&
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
}

# The embedding example, with two knobs of radius 40 and 80 (at least
# 111 + 223 wide with the margins), and the undo example, with four knobs
# of radius 32 and their labels, built against the installed package.
example() {  # kind, example, program, title, min-width, min-height
  local prefix=$work/$1 build=$work/$2-$1
  export LD_LIBRARY_PATH="$prefix/lib"
  cmake -S "examples/$2" -B "$build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$build" --parallel "$(nproc)" >/dev/null
  on_display tests/program_test.sh "$build/$3" build/tests/xclose \
    "build/$3-$1.png" "$4" "$5" "$6"
  echo "embed: the $2 example built against the installed $1 package runs"
}

# The consumers find wxWidgets with the property grid and docking
# themselves, before the knob and after it; finding the knob must leave
# every variable of theirs as it was (checked as they are configured).
# The event consumer, the same in both, is built and run once.
package_consumer() {  # kind, WX_FIRST
  local prefix=$work/$1 consumer=$work/consumer-$1-wx-first-$2 program
  export LD_LIBRARY_PATH="$prefix/lib"
  cmake -S tests/package_consumer -B "$consumer" \
    -DCMAKE_PREFIX_PATH="$prefix" -DWX_FIRST="$2" \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
  local targets=(propgrid_consumer)
  [ "$2" = OFF ] && targets+=(consumer)
  cmake --build "$consumer" --parallel "$(nproc)" \
    --target "${targets[@]}" >/dev/null
  check_includes "a program built with the $1 CMake package" \
    "$prefix" "$(grep '"command"' "$consumer/compile_commands.json")"
  for program in "${targets[@]}"; do
    on_display timeout 60 "$consumer/$program" 2>/dev/null
  done
}

# The example and the consumer through pkg-config, compiled with the
# packages' compile flags alone (through the compiler cache) and linked
# with their libraries alone.
pkg_config_consumers() {  # kind
  local prefix=$work/$1
  export LD_LIBRARY_PATH="$prefix/lib" PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
  local cflags
  cflags=$(pkg-config --cflags knob-xrc knob)
  check_includes "a program built with the $1 pkg-config package" \
    "$prefix" "$cflags"
  # Both spellings of the headers, through either package.
  printf '#include <knob/knob.h>\n#include <knob/knob_xrc.h>\n#include <knob.h>\n' \
    >"$work/headers-$1.cpp"
  # shellcheck disable=SC2086
  $KNOB_CCACHE g++ -std=c++17 -c "$work/headers-$1.cpp" \
    -o "$work/headers-$1.o" $cflags
  # shellcheck disable=SC2046
  $KNOB_CCACHE g++ -std=c++17 -c examples/embed/main.cpp \
    -o "$work/knob-embed-pc-$1.o" $(pkg-config --cflags knob)
  # shellcheck disable=SC2046
  g++ "$work/knob-embed-pc-$1.o" -o "$work/knob-embed-pc-$1" \
    $(pkg-config --libs knob)
  # shellcheck disable=SC2086
  $KNOB_CCACHE g++ -std=c++17 -c tests/package_consumer/main.cpp \
    -o "$work/consumer-pc-$1.o" $cflags
  # shellcheck disable=SC2046
  g++ "$work/consumer-pc-$1.o" -o "$work/consumer-pc-$1" \
    $(pkg-config --libs knob-xrc knob)
  on_display timeout 60 "$work/consumer-pc-$1" 2>/dev/null
  echo "embed: the example and the consumer build with pkg-config ($1)"
}

# Everything that takes an installed package, once it is installed.
consumers() {  # kind
  step "embed-$1" example "$1" embed knob-embed "knob embed" 354 223
  step "undo-$1" example "$1" undo knob-undo "knob undo" 300 100
  step "consumer-$1-OFF" package_consumer "$1" OFF
  step "consumer-$1-ON" package_consumer "$1" ON
  step "pkg-config-$1" pkg_config_consumers "$1"
}
finish readme
install_package static "$readme_build"
consumers static
finish shared
install_package shared build/shared
consumers shared

for kind in static shared; do
  finish "embed-$kind" "undo-$kind" "consumer-$kind-OFF" "consumer-$kind-ON"
  echo "embed: finding the $kind package changes none of the caller's" \
    "variables, with wxWidgets found before or after it"
  finish "pkg-config-$kind"
done
finish subdir-OFF subdir-ON
echo "embed: consumers through add_subdirectory and FetchContent build the" \
  "library alone"
