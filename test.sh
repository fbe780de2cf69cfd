#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test on a real X server
# (a virtual one when there is no display). Exits non-zero on any failure.
#
# Stages: the suite; the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer; the geometry fuzzer, beside the two suites;
# the real program under valgrind's memcheck; the installed package, static
# and shared, with the embedding example; a smoke run of the benchmarks so that they keep
# working; the Windows cross build under Wine, beside the others once its
# one-time set-up is cached (KNOB_WINDOWS=0 leaves it out); the knob on a
# headless Wayland compositor with real input, beside the others too
# (KNOB_WAYLAND=0 leaves it out). Each stage's time is printed at the end.
#
# Longer runs, one setting away:
#   KNOB_SOAK_MOTIONS=1000000   the soak test's length (100,000 by default;
#                               10,000 under the sanitizers, where
#                               LeakSanitizer finds any leak at all)
#   KNOB_FUZZ_SECONDS=600       the fuzz run (60 seconds by default)
#   KNOB_STEPS=200000           the random walk's length (20,000; 10,000
#                               under the sanitizers)
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

times=()
stage_start=$SECONDS
stage_name=""
stage() {
  if [ -n "$stage_name" ]; then
    times+=("$(printf '%5ds  %s' $((SECONDS - stage_start)) "$stage_name")")
  fi
  stage_name=$1
  stage_start=$SECONDS
  [ -n "$1" ] && printf '\n=== %s\n' "$1"
  return 0
}
# Figures the tests print: the random walk's seed and steps, the soak.
figures() { grep -hE "^(random walk|soak):" "$1/Testing/Temporary/LastTest.log" || true; }

# The compiler cache's hits and misses so far, to tell this run's own.
cache_counts() {
  [ -n "${KNOB_CCACHE:-}" ] || { echo "0 0"; return; }
  ccache --print-stats 2>/dev/null | awk '
    $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" {hit += $2}
    $1 == "cache_miss" {miss += $2}
    END {print hit + 0, miss + 0}'
}

stage "installing what is missing, building"
scripts/deps.sh test
source scripts/build-env.sh
read -r hits_before misses_before < <(cache_counts)
scripts/build.sh

# The Windows stage waits on Wine and its X server far more than it
# computes: once its one-time set-up is there, it runs beside the stages
# below, on an X server of its own, and is waited for at the end. It runs
# as a process group of its own, so that a failure or an interruption of
# this run ends all of it: the builds, Wine's programs, its X server, and
# then the Wine server with the services it keeps.
windows_pid=""
stop_windows() {
  [ -n "$windows_pid" ] || return 0
  kill -TERM -- "-$windows_pid" 2>/dev/null || true
  wait "$windows_pid" 2>/dev/null || true
  windows_pid=""
  (source scripts/windows-env.sh && "$KNOB_WINESERVER" -k) 2>/dev/null || true
}
# The fuzzer computes while the suites below mostly wait: it runs beside
# them the same way, and is waited for once they are done.
fuzz_pid=""
stop_fuzz() {
  [ -n "$fuzz_pid" ] || return 0
  kill -TERM -- "-$fuzz_pid" 2>/dev/null || true
  wait "$fuzz_pid" 2>/dev/null || true
  fuzz_pid=""
}
trap 'exit 130' INT
trap 'exit 143' TERM
if [ "${KNOB_WINDOWS:-1}" != 0 ]; then
  stage "Windows: one-time set-up of wxMSW, GoogleTest and Wine (cached)"
  scripts/windows-setup.sh
  mkdir -p build
  set -m  # the background job gets a process group of its own
  (
    start=$SECONDS
    status=0
    scripts/windows-test.sh || status=$?
    echo "windows: the stage took $((SECONDS - start))s beside the others"
    exit "$status"
  ) >build/windows-stage.log 2>&1 &
  windows_pid=$!
  set +m
fi

# The Wayland stage too mostly waits, on its compositor and the programs'
# drawing: it runs beside the stages below, as a process group of its own
# that a failure or an interruption ends with all it started.
wayland_pid=""
stop_wayland() {
  [ -n "$wayland_pid" ] || return 0
  kill -TERM -- "-$wayland_pid" 2>/dev/null || true
  wait "$wayland_pid" 2>/dev/null || true
  wayland_pid=""
}
trap 'stop_fuzz; stop_windows; stop_wayland' EXIT
if [ "${KNOB_WAYLAND:-1}" != 0 ]; then
  mkdir -p build
  set -m
  (
    start=$SECONDS
    status=0
    scripts/wayland-test.sh build || status=$?
    echo "wayland: the stage took $((SECONDS - start))s beside the others"
    exit "$status"
  ) >build/wayland-stage.log 2>&1 &
  wayland_pid=$!
  set +m
fi

printf '\n=== fuzzing the geometry, beside the suites (build/fuzz-stage.log)\n'
mkdir -p build
set -m
(
  start=$SECONDS
  status=0
  scripts/fuzz.sh "${KNOB_FUZZ_SECONDS:-60}" || status=$?
  echo "fuzz: the stage took $((SECONDS - start))s beside the suites"
  exit "$status"
) >build/fuzz-stage.log 2>&1 &
fuzz_pid=$!
set +m

# Each GUI test has an X server of its own, so CTest runs them side by
# side; they mostly wait (on the X server, timers, double-click times), so
# three of them a core keep the cores busy.
jobs=$((3 * $(nproc)))
stage "test suite"
ctest --test-dir build --output-on-failure --parallel "$jobs"
figures build

stage "test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
if [ ! -f build/asan/CMakeCache.txt ]; then
  cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKNOB_SANITIZE=ON >/dev/null
fi
cmake --build build/asan --parallel "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Its tests wait as the plain suite's do, so they run as many at once.
# Shorter soak and walk than in the plain suite, which runs them whole:
# here the sanitizers are the checkers, and every painted step costs
# several times more.
KNOB_SOAK_MOTIONS=${KNOB_SOAK_MOTIONS:-10000} KNOB_STEPS=${KNOB_STEPS:-10000} \
  ctest --test-dir build/asan --output-on-failure --parallel "$jobs"
figures build/asan
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

stage "fuzzing the geometry (the rest of it)"
fuzz_status=0
wait "$fuzz_pid" || fuzz_status=$?
fuzz_pid=""
cat build/fuzz-stage.log
if [ "$fuzz_status" -ne 0 ]; then
  echo "the fuzz stage FAILED"
  exit 1
fi
times+=("$(printf '%5s   %s' "" "$(tail -n 1 build/fuzz-stage.log)")")

stage "the real program under valgrind's memcheck"
scripts/with-x.sh scripts/memcheck.sh build/knob-test build/tests/xclose
# The same suppressions must not hide a leak of ours: the canary leaks
# 4242 bytes on purpose.
canary=$(scripts/with-x.sh valgrind --leak-check=full \
  --show-leak-kinds=definite --suppressions=tests/valgrind.supp \
  build/tests/leak_canary 2>&1 || true)
if ! grep -q "4,242 bytes in 1 blocks are definitely lost" <<<"$canary"; then
  echo "memcheck: the leak canary went unnoticed"
  exit 1
fi
echo "memcheck: the leak canary's 4242 bytes were reported"
# Knobs made and destroyed while an AT-SPI client holds their accessibles.
KNOB_A11Y_TIMEOUT=120 scripts/with-x.sh tests/a11y_test.sh \
  build/tests/knob_a11y_app valgrind --error-exitcode=3 --leak-check=full \
  --show-leak-kinds=definite --errors-for-leak-kinds=definite \
  --suppressions=tests/valgrind.supp --num-callers=30 \
  --log-file=build/a11y-memcheck.log
grep -E "ERROR SUMMARY|definitely lost" build/a11y-memcheck.log || true
echo "memcheck: the accessibility program under a client: no error, no leak"

stage "the library as other programs take it, static and shared"
scripts/with-x.sh scripts/embed-test.sh

stage "benchmarks, smoke run (minimal repetitions; the figures mean nothing)"
./bench.sh --smoke

if [ -n "$windows_pid" ]; then
  stage "Windows: the cross build under Wine with real input (the rest of it)"
  windows_status=0
  wait "$windows_pid" || windows_status=$?
  windows_pid=""
  cat build/windows-stage.log
  if [ "$windows_status" -ne 0 ]; then
    echo "the Windows stage FAILED"
    exit 1
  fi
  times+=("$(printf '%5s   %s' "" "$(tail -n 1 build/windows-stage.log)")")
else
  stage ""
  printf '\n=== Windows stage left out (KNOB_WINDOWS=0)\n'
  times+=("    -   Windows stage left out (KNOB_WINDOWS=0)")
fi

if [ -n "$wayland_pid" ]; then
  stage "Wayland: the knob on a headless compositor with real input (the rest of it)"
  wayland_status=0
  wait "$wayland_pid" || wayland_status=$?
  wayland_pid=""
  cat build/wayland-stage.log
  if [ "$wayland_status" -ne 0 ]; then
    echo "the Wayland stage FAILED"
    exit 1
  fi
  times+=("$(printf '%5s   %s' "" "$(tail -n 1 build/wayland-stage.log)")")
else
  stage ""
  printf '\n=== Wayland stage left out (KNOB_WAYLAND=0)\n'
  times+=("    -   Wayland stage left out (KNOB_WAYLAND=0)")
fi

stage ""
read -r hits_after misses_after < <(cache_counts)
hits=$((hits_after - hits_before))
misses=$((misses_after - misses_before))
if [ -n "$KNOB_CCACHE" ]; then
  times+=("$(printf '%5s   compiler cache: %d hits, %d misses (%d%% hits)' "" \
    "$hits" "$misses" $((100 * hits / (hits + misses > 0 ? hits + misses : 1))))")
fi
printf '\n=== time of each stage\n'
printf '%s\n' "${times[@]}"
printf '%5ds  in all\n' "$SECONDS"
echo "all tests passed"
