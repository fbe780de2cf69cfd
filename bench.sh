#!/usr/bin/env bash
# Installs what is missing, builds in release mode, runs every benchmark on a
# real X server (a virtual one when there is no display) and prints tables
# of ratios, each against a baseline measured in the same run: one knob, then
# grids of many knobs moved at every frame (on a virtual server of their own,
# large enough for 1024 of them).
# Usage: ./bench.sh [--smoke]   (--smoke: minimal repetitions, to check it runs)
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh bench
source scripts/build-env.sh
if [ ! -f build/release/CMakeCache.txt ]; then
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKNOB_BUILD_BENCH=ON \
    -DKNOB_BUILD_TESTS=OFF >/dev/null
fi
cmake --build build/release --parallel "$(nproc)" >/dev/null

if [ "${1:-}" = --smoke ]; then
  # Every benchmark once: the shortest runs, one round of the grids, and
  # stretches of a tenth of a second (with as short a warm-up).
  flags=(--benchmark_min_time=0.01)
  runs=1 grid_rounds=1 grid_seconds=0.1
else
  flags=(--benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
         --benchmark_min_time=0.2)
  runs=41 grid_rounds=5 grid_seconds=3
fi
scripts/with-x.sh scripts/bench-run.sh "$runs" "${flags[@]}"
echo
scripts/grid-run.sh "$grid_rounds" "$grid_seconds"
