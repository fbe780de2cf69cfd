#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test on a real X server
# (a virtual one when there is no display). Exits non-zero on any failure.
#
# Stages: the suite; the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, beside it; the geometry fuzzer, beside the two
# suites; the real program under valgrind's memcheck; the installed package, static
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
# The CPU seconds this shell and the children it has reaped have used (in
# `cpu`), less those of the stages beside the others that it has reaped,
# which report their own (in `cpu_beside`).
declare -A beside_pids=() beside_counted=()
cpu_seconds() {
  local stat name
  read -r stat </proc/$BASHPID/stat
  set -- ${stat##*) }
  cpu=$(((${12} + ${13} + ${14} + ${15}) / $(getconf CLK_TCK)))
  # The shell reaps a job that ends whenever it does, not only when it is
  # waited for: its time counts from then on.
  for name in "${!beside_pids[@]}"; do
    [ -z "${beside_counted[$name]:-}" ] || continue
    kill -0 "${beside_pids[$name]}" 2>/dev/null && continue
    [ -f "build/$name-stage.cpu" ] || continue
    beside_counted[$name]=1
    cpu_beside=$((cpu_beside + $(cat "build/$name-stage.cpu")))
  done
}
cpu_beside=0
stage_start=$SECONDS
cpu_seconds
stage_cpu=$cpu
stage_name=""
stage() {
  cpu_seconds
  if [ -n "$stage_name" ]; then
    times+=("$(printf '%5ds %5ds  %s' $((SECONDS - stage_start)) \
      $((cpu - cpu_beside - stage_cpu)) "$stage_name")")
  fi
  stage_name=$1
  stage_start=$SECONDS
  stage_cpu=$((cpu - cpu_beside))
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

# Stages that wait far more than they compute run beside the others, each
# as a process group of its own, so that a failure or an interruption of
# this run ends all of it (its builds, programs and X servers); each writes
# build/NAME-stage.log, whose last line gives its time.
beside() {  # name, command...
  local name=$1
  shift
  mkdir -p build
  rm -f "build/$name-stage.cpu"
  set -m  # the background job gets a process group of its own
  (
    start=$SECONDS
    status=0
    "$@" || status=$?
    cpu_seconds
    echo "$cpu" >"build/$name-stage.cpu"
    echo "$name: the stage took $((SECONDS - start))s beside the others, $cpu CPU seconds"
    exit "$status"
  ) >"build/$name-stage.log" 2>&1 &
  beside_pids[$name]=$!
  set +m
}
# Waits for a stage started by `beside`, as a stage of its own, and shows
# its log; a failed one fails the run.
await() {  # name, title
  local name=$1 status=0
  stage "$2 (the rest of it)"
  wait "${beside_pids[$name]}" || status=$?
  cpu_seconds  # counts its time as its own
  unset "beside_pids[$name]"
  cat "build/$name-stage.log"
  if [ "$status" -ne 0 ]; then
    echo "the $name stage FAILED"
    exit 1
  fi
  times+=("$(printf '%5s %5s   %s' "" "" "$(tail -n 1 "build/$name-stage.log")")")
}
stop_beside() {
  local status=$? name
  # A failed run shows where its time went up to the failure too (before
  # the stages beside it end, whose time would count as its last stage's).
  if [ "$status" -ne 0 ] && [ -n "$stage_name" ]; then
    stage ""
    printf '\n=== time of each stage until the failure (wall-clock and CPU seconds)\n'
    printf '%s\n' "${times[@]}"
  fi
  for name in "${!beside_pids[@]}"; do
    kill -TERM -- "-${beside_pids[$name]}" 2>/dev/null || true
    wait "${beside_pids[$name]}" 2>/dev/null || true
    # The Wine server and the services it keeps outlive their programs.
    if [ "$name" = windows ]; then
      (source scripts/windows-env.sh && "$KNOB_WINESERVER" -k) 2>/dev/null || true
    fi
  done
  beside_pids=()
}
trap 'exit 130' INT
trap 'exit 143' TERM
trap stop_beside EXIT

# The Windows stage waits on Wine and its X server far more than it
# computes: once its one-time set-up is there, it runs beside the stages
# below, on an X server of its own, and is waited for at the end.
if [ "${KNOB_WINDOWS:-1}" != 0 ]; then
  stage "Windows: one-time set-up of wxMSW, GoogleTest and Wine (cached)"
  scripts/windows-setup.sh
  beside windows scripts/windows-test.sh
fi

# The Wayland stage too mostly waits, on its compositor and the programs'
# drawing.
if [ "${KNOB_WAYLAND:-1}" != 0 ]; then
  beside wayland scripts/wayland-test.sh build
fi

# The fuzzer computes while the suites below mostly wait: it runs beside
# them, and is waited for once they are done. It and the sanitizers' suite
# run at a lower priority: on a machine of few cores they take the time
# that the others, whose stages decide when the run ends, leave.
printf '\n=== fuzzing the geometry, beside the suites (build/fuzz-stage.log)\n'
beside fuzz nice -n 10 scripts/fuzz.sh "${KNOB_FUZZ_SECONDS:-60}"

# Each GUI test has an X server of its own, so CTest runs them side by
# side; they mostly wait (on the X server, timers, double-click times), so
# three of them a core keep the cores busy.
jobs=$((3 * $(nproc)))

# The suite again under the sanitizers, in a build of its own, beside the
# plain suite: its tests wait as the plain suite's do, so they run as many
# at once. Shorter soak and walk than in the plain suite, which runs them
# whole: here the sanitizers are the checkers, and every painted step costs
# several times more.
# (A function run as `beside`'s command runs without `set -e`: each step
# says its failure.)
sanitized_suite() {
  renice -n 5 -p "$BASHPID" >/dev/null
  if [ ! -f build/asan/CMakeCache.txt ]; then
    cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKNOB_SANITIZE=ON >/dev/null || return
  fi
  cmake --build build/asan --parallel "$(nproc)" || return
  # AddressSanitizer's strict string checks are left off: they made every
  # string call of GLib, Pango and fontconfig read its whole string, a third
  # of this suite's CPU time (1.1 s of each program's start alone), and can
  # find nothing in code whose strings are all wxString and std::string.
  export ASAN_OPTIONS=detect_leaks=1
  export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  KNOB_SOAK_MOTIONS=${KNOB_SOAK_MOTIONS:-10000} KNOB_STEPS=${KNOB_STEPS:-10000} \
    ctest --test-dir build/asan --output-on-failure --parallel "$jobs" ||
    return
  figures build/asan
}
printf '\n=== the suite under AddressSanitizer and UndefinedBehaviorSanitizer, beside the plain one (build/asan-stage.log)\n'
beside asan sanitized_suite

stage "test suite"
ctest --test-dir build --output-on-failure --parallel "$jobs"
figures build

await fuzz "fuzzing the geometry"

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

await asan "the suite under AddressSanitizer and UndefinedBehaviorSanitizer"

if [ -n "${beside_pids[windows]:-}" ]; then
  await windows "Windows: the cross build under Wine with real input"
else
  stage ""
  printf '\n=== Windows stage left out (KNOB_WINDOWS=0)\n'
  times+=("          -   Windows stage left out (KNOB_WINDOWS=0)")
fi

if [ -n "${beside_pids[wayland]:-}" ]; then
  await wayland "Wayland: the knob on a headless compositor with real input"
else
  stage ""
  printf '\n=== Wayland stage left out (KNOB_WAYLAND=0)\n'
  times+=("          -   Wayland stage left out (KNOB_WAYLAND=0)")
fi

stage ""
read -r hits_after misses_after < <(cache_counts)
hits=$((hits_after - hits_before))
misses=$((misses_after - misses_before))
if [ -n "$KNOB_CCACHE" ]; then
  times+=("$(printf '%11s   compiler cache: %d hits, %d misses (%d%% hits)' "" \
    "$hits" "$misses" $((100 * hits / (hits + misses > 0 ? hits + misses : 1))))")
fi
cpu_seconds
printf '\n=== time of each stage (wall-clock and CPU seconds)\n'
printf '%s\n' "${times[@]}"
printf '%5ds %5ds  in all\n' "$SECONDS" "$cpu"
echo "all tests passed"
