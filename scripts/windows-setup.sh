#!/usr/bin/env bash
# One-time set-up of the Windows cross build, cached outside the clone in
# ${XDG_CACHE_HOME:-$HOME/.cache}/knob and reused by every later run:
#   - the sources of wxWidgets and expat from Debian's own source packages,
#     fetched by apt's source command through a private apt configuration
#     (the machine's own apt configuration is left untouched);
#   - expat, GoogleTest and a static wxMSW with accessibility, built with
#     MinGW-w64 into a prefix keyed by the release and the options;
#   - Wine prefixes, one for each test program that runs at once.
# Each step that runs prints its time. Prints nothing else when all is cached.
# Usage: scripts/windows-setup.sh   (then source scripts/windows-env.sh)
#        scripts/windows-setup.sh --sources   (only fetch the sources and
#                                              print their versions)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=windows-env.sh
source "$here/windows-env.sh"

step_start=0
step() { step_start=$SECONDS; echo "windows set-up: $1"; }
done_step() { echo "windows set-up: $1 took $((SECONDS - step_start))s"; }

mkdir -p "$KNOB_CACHE/build"

# --- Sources -----------------------------------------------------------------
# The machine's own Debian entries (archive, suites, keyring, exactly as its
# sources name them, deb822 or one-line) turned into deb-src entries of a
# private apt configuration; the machine's own configuration is untouched.
# KNOB_APT_ETC names another folder to read them from (the tests use it).
apt_etc=${KNOB_APT_ETC:-/etc/apt}
apt_dir=$KNOB_CACHE/apt
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
          -o "Dir::Etc::SourceParts=$apt_dir/parts"
          -o "Dir::State::Lists=$apt_dir/lists"
          -o "Dir::Cache=$apt_dir/cache"
          -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")
fail() { echo "windows set-up: $*" >&2; exit 1; }

# The release's own suites (bookworm, bookworm-updates, bookworm-security),
# not a third party's repository, which may have no sources.
codename=$( (. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}") || true)
debian_suite() { [ -z "$codename" ] || [[ $1 == "$codename" || $1 == "$codename"-* ]]; }

# One-line entries: "deb [options] URI suite component..." becomes deb-src.
one_line_sources() {
  local file line options uri suite
  for file in "$apt_etc/sources.list" "$apt_etc"/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    while read -r line; do
      line=${line%%#*}
      [[ $line =~ ^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?([^[:space:]]+)[[:space:]]+([^[:space:]]+)(.*)$ ]] || continue
      options=${BASH_REMATCH[1]} uri=${BASH_REMATCH[2]} suite=${BASH_REMATCH[3]}
      debian_suite "$suite" || continue
      echo "deb-src ${options}${uri} ${suite}${BASH_REMATCH[4]}"
    done <"$file"
  done
}
# deb822 stanzas of type deb, with their fields as they stand (a Signed-By
# may hold a key block of several lines), as deb-src stanzas.
deb822_sources() {
  local file
  for file in "$apt_etc"/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk -v codename="$codename" '
      function flush(   i, n, kept, s) {
        if (types ~ /(^|[ \t])deb([ \t]|$)/ && enabled !~ /^[ \t]*no[ \t]*$/) {
          n = split(suites, s, /[ \t]+/); kept = ""
          for (i = 1; i <= n; i++)
            if (s[i] != "" && (codename == "" || s[i] == codename || index(s[i], codename "-") == 1))
              kept = kept " " s[i]
          if (kept != "") printf "Types: deb-src\nSuites:%s\n%s\n\n", kept, rest
        }
        types = ""; suites = ""; enabled = ""; rest = ""; field = ""
      }
      /^#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]/ { if (field != "Types" && field != "Suites") rest = rest "\n" $0; next }
      {
        field = $0; sub(/:.*/, "", field); value = $0; sub(/^[^:]*:/, "", value)
        if (field == "Types") types = value
        else if (field == "Suites") suites = value
        else { if (field == "Enabled") enabled = value; rest = (rest == "" ? "" : rest "\n") $0 }
      }
      END { flush() }' "$file"
  done
}
write_sources() {  # marks the lists stale when the entries differ from the last ones
  local lines stanzas
  lines=$(one_line_sources)
  stanzas=$(deb822_sources)
  [ -n "$lines$stanzas" ] || fail "no Debian entry of type deb for ${codename:-this release} in $apt_etc/sources.list or $apt_etc/sources.list.d: cannot find the archive to fetch the toolkit's sources from"
  mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  if [ "$lines" != "$(cat "$apt_dir/sources.list" 2>/dev/null)" ] ||
     [ "$stanzas" != "$(cat "$apt_dir/parts/debian.sources" 2>/dev/null)" ]; then
    printf '%s\n' "$lines" >"$apt_dir/sources.list"
    printf '%s\n' "$stanzas" >"$apt_dir/parts/debian.sources"
    [ -n "$stanzas" ] || rm -f "$apt_dir/parts/debian.sources"
    rm -f "$apt_dir/lists/.updated"
  fi
}
update_lists() {
  local log=$apt_dir/update.log
  if ! apt-get "${apt_opts[@]}" update -q >"$log" 2>&1 || grep -q '^\(E\|W\): Failed to fetch' "$log"; then
    cat "$log" >&2
    fail "apt could not read the source lists of the archive above (the private configuration is in $apt_dir)"
  fi
  touch "$apt_dir/lists/.updated"
}
source_versions() {  # package: the versions apt finds, newest first
  apt-cache "${apt_opts[@]}" showsrc "$1" 2>/dev/null |
    awk '/^Version:/ {print $2}' | sort -rVu || true
}
fetch_source() {  # package, version, destination folder
  local package=$1 version=$2 dest=$3 work tree
  work=$(mktemp -d "$KNOB_CACHE/src.XXXXXX")
  if ! (cd "$work" && apt-get "${apt_opts[@]}" source -q "$package=$version" >"$work.log" 2>&1); then
    echo "windows set-up: apt's source command could not fetch $package $version:" >&2
    grep -E '^(E|W):' "$work.log" >&2 || tail -n 5 "$work.log" >&2
    rm -rf "$work" "$work.log"
    return 1
  fi
  tree=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  [ -n "$tree" ] || { rm -rf "$work" "$work.log"; fail "apt's source command unpacked no tree for $package"; }
  mkdir -p "$(dirname "$dest")"
  mv "$tree" "$dest"
  rm -rf "$work" "$work.log"
}
# The newest version of a source package that is already here, else the
# newest that the archive serves. A failed fetch (lists older than the
# archive, or an entry whose pool lacks the files) reads the lists again
# once, then goes on to the next older version. Sets the variable named by
# $2 to the version fetched.
fetch() {  # package, variable for its version
  local package=$1 version versions refreshed=""
  while :; do
    versions=$(source_versions "$package")
    for version in $versions; do
      if [ -d "$KNOB_SRC/$package-$version" ] ||
         fetch_source "$package" "$version" "$KNOB_SRC/$package-$version"; then
        printf -v "$2" '%s' "$version"
        return 0
      fi
      [ -n "$refreshed" ] && continue
      echo "windows set-up: reading the lists again" >&2
      update_lists
      refreshed=1
      continue 2
    done
    [ -n "$refreshed" ] && break
    update_lists
    refreshed=1
  done
  [ -n "$versions" ] || fail "apt finds no source package '$package' in the entries of $apt_dir"
  fail "apt's source command could fetch no version of $package ($(echo $versions))"
}

mkdir -p "$KNOB_CACHE/build" "$KNOB_SRC"
write_sources
[ -f "$apt_dir/lists/.updated" ] || update_lists
# Cheap once cached: the versions come from the lists already read, and the
# newest one here is taken.
# The toolkit, and the libraries it reads XRC and PNG with.
packages=(wxwidgets3.2 expat zlib libpng1.6)
declare -A versions=()
missing=()
for package in "${packages[@]}"; do
  for v in $(source_versions "$package"); do
    [ -d "$KNOB_SRC/$package-$v" ] && { versions[$package]=$v; break; }
  done
  [ -n "${versions[$package]:-}" ] || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  step "fetching the sources of ${missing[*]} from Debian's source packages"
  for package in "${missing[@]}"; do
    fetch "$package" fetched_version
    versions[$package]=$fetched_version
  done
  done_step "fetching the sources"
fi
if [ "${1:-}" = --sources ]; then
  for package in "${packages[@]}"; do echo "$package ${versions[$package]}"; done
  exit 0
fi
wx_version=${versions[wxwidgets3.2]}
expat_version=${versions[expat]}
printf '%s\n' "$wx_version" >"$KNOB_CACHE/wxwidgets.version"
# shellcheck source=windows-env.sh
source "$here/windows-env.sh"
wx_src=$KNOB_SRC/wxwidgets3.2-$wx_version
expat_src=$KNOB_SRC/expat-$expat_version
zlib_src=$KNOB_SRC/zlib-${versions[zlib]}
png_src=$KNOB_SRC/libpng1.6-${versions[libpng1.6]}

host=x86_64-w64-mingw32
export CC=$host-gcc-posix CXX=$host-g++-posix

# --- expat, for XRC ----------------------------------------------------------
if [ ! -f "$KNOB_MSW_PREFIX/lib/libexpat.a" ]; then
  step "building expat with MinGW-w64"
  rm -rf "$KNOB_CACHE/build/expat"
  cmake -S "$expat_src/expat" -B "$KNOB_CACHE/build/expat" \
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

# --- zlib and libpng, for PNG images ------------------------------------------
if [ ! -f "$KNOB_MSW_PREFIX/lib/libz.a" ]; then
  step "building zlib with MinGW-w64"
  # Debian's source has no Windows makefile: the library's C files, as
  # they stand, into a static archive.
  build=$KNOB_CACHE/build/zlib
  rm -rf "$build"
  mkdir -p "$build" "$KNOB_MSW_PREFIX/lib" "$KNOB_MSW_PREFIX/include"
  (cd "$build" && for c in adler32 compress crc32 deflate gzclose gzlib gzread \
      gzwrite infback inffast inflate inftrees trees uncompr zutil; do
     "$CC" -O2 -c "$zlib_src/$c.c" -o "$c.o" || exit 1
   done && $host-ar rcs libz.a ./*.o) >"$build.log" 2>&1 ||
    { tail -n 30 "$build.log"; exit 1; }
  cp "$build/libz.a" "$KNOB_MSW_PREFIX/lib/"
  cp "$zlib_src/zlib.h" "$zlib_src/zconf.h" "$KNOB_MSW_PREFIX/include/"
  done_step "zlib"
fi
if [ ! -f "$KNOB_MSW_PREFIX/lib/libpng.a" ]; then
  step "building libpng with MinGW-w64"
  build=$KNOB_CACHE/build/libpng
  rm -rf "$build"
  mkdir -p "$build"
  (cd "$build" && "$png_src/configure" --host=$host --prefix="$KNOB_MSW_PREFIX" \
      --disable-shared --enable-static --disable-tests --disable-tools \
      CPPFLAGS="-I$KNOB_MSW_PREFIX/include" LDFLAGS="-L$KNOB_MSW_PREFIX/lib" \
      >"$build.log" 2>&1 &&
    make -j"$(nproc)" >>"$build.log" 2>&1 && make install >>"$build.log" 2>&1) ||
    { tail -n 30 "$build.log"; exit 1; }
  done_step "libpng"
fi

# --- wxMSW -------------------------------------------------------------------
if [ ! -x "$KNOB_MSW_PREFIX/bin/wx-config" ]; then
  step "building wxMSW $KNOB_WX_VERSION with MinGW-w64 (static, accessibility on)"
  build=$KNOB_CACHE/build/wxmsw
  rm -rf "$build"
  mkdir -p "$build"
  # shellcheck disable=SC2086
  (cd "$build" && "$wx_src/configure" --host=$host \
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
  "$KNOB_WINESERVER" -w 2>/dev/null || true
  [ -f "$WINEPREFIX/system.reg" ] || { echo "windows set-up: wineboot made no prefix"; exit 1; }
  done_step "the Wine prefix"
fi
# The other slots' prefixes, copies of the first one made while no Wine
# server writes to it.
for ((slot = 1; slot < KNOB_WINE_SLOTS; ++slot)); do
  [ -f "$WINEPREFIX-$slot/system.reg" ] && continue
  step "copying the Wine prefix for slot $slot"
  "$KNOB_WINESERVER" -k 2>/dev/null || true
  "$KNOB_WINESERVER" -w 2>/dev/null || true
  rm -rf "$WINEPREFIX-$slot" "$WINEPREFIX-$slot.tmp"
  cp -a "$WINEPREFIX" "$WINEPREFIX-$slot.tmp"
  mv "$WINEPREFIX-$slot.tmp" "$WINEPREFIX-$slot"
  done_step "the Wine prefix of slot $slot"
done
