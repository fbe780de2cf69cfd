#!/usr/bin/env bash
# One-time set-up of the Windows cross build, cached outside the clone in
# ${XDG_CACHE_HOME:-$HOME/.cache}/knob and reused by every later run:
#   - the sources of wxWidgets and expat from Debian's own source packages,
#     fetched by apt's source command through a private apt configuration
#     (the machine's own apt configuration is left untouched);
#   - expat, GoogleTest and a static wxMSW with accessibility, built with
#     MinGW-w64 into a prefix keyed by the release and the options;
#   - a Wine prefix.
# Each step that runs prints its time. Prints nothing else when all is cached.
# Usage: scripts/windows-setup.sh   (then source scripts/windows-env.sh)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=windows-env.sh
source "$here/windows-env.sh"

step_start=0
step() { step_start=$SECONDS; echo "windows set-up: $1"; }
done_step() { echo "windows set-up: $1 took $((SECONDS - step_start))s"; }

mkdir -p "$KNOB_CACHE/build"

# --- Sources -----------------------------------------------------------------
# A deb-src entry for the archive and suite that the machine's own sources
# name, in an apt configuration of our own.
apt_dir=$KNOB_CACHE/apt
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
          -o "Dir::Etc::SourceParts=$apt_dir/parts"
          -o "Dir::State::Lists=$apt_dir/lists"
          -o "Dir::Cache=$apt_dir/cache"
          -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")
archive() {
  local uri="" suite=""
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
    suite=$(awk '/^Suites:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
  fi
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    read -r uri suite < <(awk '$1 == "deb" {for (i = 2; i <= NF; i++)
      if ($i !~ /^\[/ && $i !~ /\]$/) {print $i, $(i + 1); exit}}' /etc/apt/sources.list)
  fi
  echo "${uri:-http://deb.debian.org/debian} ${suite:-bookworm}"
}
fetch_source() {  # package, destination folder
  local package=$1 dest=$2
  [ -d "$dest" ] && return 0
  if [ ! -f "$apt_dir/lists/.updated" ]; then
    read -r uri suite < <(archive)
    mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $suite main" \
      >"$apt_dir/sources.list"
    apt-get "${apt_opts[@]}" update -qq
    touch "$apt_dir/lists/.updated"
  fi
  local work
  work=$(mktemp -d "$KNOB_CACHE/src.XXXXXX")
  (cd "$work" && apt-get "${apt_opts[@]}" source -qq "$package" >/dev/null 2>&1)
  local tree
  tree=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  mkdir -p "$(dirname "$dest")"
  mv "$tree" "$dest"
  rm -rf "$work"
}

if [ ! -d "$KNOB_SRC/wxwidgets" ] || [ ! -d "$KNOB_SRC/expat" ]; then
  step "fetching the sources of wxWidgets and expat from Debian's source packages"
  fetch_source wxwidgets3.2 "$KNOB_SRC/wxwidgets"
  fetch_source expat "$KNOB_SRC/expat"
  done_step "fetching the sources"
fi

host=x86_64-w64-mingw32
export CC=$host-gcc-posix CXX=$host-g++-posix

# --- expat, for XRC ----------------------------------------------------------
if [ ! -f "$KNOB_MSW_PREFIX/lib/libexpat.a" ]; then
  step "building expat with MinGW-w64"
  rm -rf "$KNOB_CACHE/build/expat"
  cmake -S "$KNOB_SRC/expat/expat" -B "$KNOB_CACHE/build/expat" \
    -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_C_COMPILER="$CC" \
    -DCMAKE_RC_COMPILER=$host-windres -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$KNOB_MSW_PREFIX" -DEXPAT_SHARED_LIBS=OFF \
    -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
    -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF \
    >"$KNOB_CACHE/build/expat.log" 2>&1 || { tail -n 30 "$KNOB_CACHE/build/expat.log"; exit 1; }
  # Debian's security patches test "XML_DTD == 1", which CMake's empty
  # definition of XML_DTD does not satisfy.
  sed -i 's/^#define XML_DTD$/#define XML_DTD 1/' "$KNOB_CACHE/build/expat/expat_config.h"
  cmake --build "$KNOB_CACHE/build/expat" --parallel "$(nproc)" >>"$KNOB_CACHE/build/expat.log" 2>&1
  cmake --install "$KNOB_CACHE/build/expat" >>"$KNOB_CACHE/build/expat.log" 2>&1
  done_step "expat"
fi

# --- wxMSW -------------------------------------------------------------------
if [ ! -x "$KNOB_MSW_PREFIX/bin/wx-config" ]; then
  step "building wxMSW $KNOB_WX_RELEASE with MinGW-w64 (static, accessibility on)"
  build=$KNOB_CACHE/build/wxmsw
  rm -rf "$build"
  mkdir -p "$build"
  # shellcheck disable=SC2086
  (cd "$build" && "$KNOB_SRC/wxwidgets/configure" --host=$host \
      --prefix="$KNOB_MSW_PREFIX" $KNOB_WX_OPTIONS \
      CPPFLAGS="-I$KNOB_MSW_PREFIX/include" LDFLAGS="-L$KNOB_MSW_PREFIX/lib" \
      >"$build.log" 2>&1) || { tail -n 40 "$build.log"; exit 1; }
  make -C "$build" -j"$(nproc)" >>"$build.log" 2>&1 || { tail -n 40 "$build.log"; exit 1; }
  make -C "$build" install >>"$build.log" 2>&1
  done_step "wxMSW"
fi

# --- GoogleTest --------------------------------------------------------------
if [ ! -f "$KNOB_MSW_PREFIX/lib/libgtest.a" ]; then
  step "building GoogleTest with MinGW-w64"
  rm -rf "$KNOB_CACHE/build/gtest"
  cmake -S /usr/src/googletest -B "$KNOB_CACHE/build/gtest" \
    -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_C_COMPILER="$CC" \
    -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$KNOB_MSW_PREFIX" -DBUILD_GMOCK=OFF \
    -Dgtest_disable_pthreads=OFF >"$KNOB_CACHE/build/gtest.log" 2>&1
  cmake --build "$KNOB_CACHE/build/gtest" --parallel "$(nproc)" >>"$KNOB_CACHE/build/gtest.log" 2>&1
  cmake --install "$KNOB_CACHE/build/gtest" >>"$KNOB_CACHE/build/gtest.log" 2>&1
  done_step "GoogleTest"
fi

# --- Wine --------------------------------------------------------------------
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  step "making the Wine prefix"
  mkdir -p "$WINEPREFIX"
  "$here/with-x.sh" "$KNOB_WINE" wineboot -i >/dev/null 2>&1 || true
  "$KNOB_WINE"server -w 2>/dev/null || true
  [ -f "$WINEPREFIX/system.reg" ] || { echo "windows set-up: wineboot made no prefix"; exit 1; }
  done_step "the Wine prefix"
fi
