#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test on a real X server
# (a virtual one when there is no display). Exits non-zero on any failure.
#
# Stages: the suite; the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer; the geometry fuzzer; the real program under
# valgrind's memcheck; the installed package and the embedding example; a
# smoke run of the benchmarks so that they keep working.
# KNOB_SOAK_MOTIONS shortens the soak test and
# KNOB_FUZZ_SECONDS the fuzz run, for a quicker local round.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
scripts/deps.sh test
scripts/build.sh

say() { printf '\n=== %s\n' "$*"; }
# Figures the tests print: the random walk's seed and steps, the soak.
figures() { grep -hE "^(random walk|soak):" "$1/Testing/Temporary/LastTest.log" || true; }

say "test suite"
scripts/with-x.sh ctest --test-dir build --output-on-failure
figures build

say "test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
if [ ! -f build/asan/CMakeCache.txt ]; then
  cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKNOB_SANITIZE=ON >/dev/null
fi
cmake --build build/asan --parallel "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
KNOB_SOAK_MOTIONS=${KNOB_SOAK_MOTIONS:-100000} \
  scripts/with-x.sh ctest --test-dir build/asan --output-on-failure
figures build/asan
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

say "fuzzing the geometry"
scripts/fuzz.sh "${KNOB_FUZZ_SECONDS:-60}"

say "the real program under valgrind's memcheck"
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

say "the library as other programs take it"
scripts/with-x.sh scripts/embed-test.sh

say "benchmarks, smoke run (minimal repetitions; the figures mean nothing)"
./bench.sh --smoke

say "all tests passed"
