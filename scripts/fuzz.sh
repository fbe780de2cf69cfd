#!/usr/bin/env bash
# Builds the geometry fuzz target with clang (libFuzzer, ASan, UBSan) into
# build/fuzz and runs it for a bounded time from the committed corpus.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-env.sh
seconds=${1:-60}
if [ ! -f build/fuzz/CMakeCache.txt ]; then
  CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKNOB_FUZZ=ON -DKNOB_SANITIZE=ON -DKNOB_BUILD_DEMO=OFF \
    -DKNOB_BUILD_TESTS=OFF >/dev/null
fi
cmake --build build/fuzz --parallel "$(nproc)"
# New inputs go to a scratch copy; the committed corpus stays as it is.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp fuzz/corpus/* "$work"/
echo "fuzz: $(ls fuzz/corpus | wc -l) inputs in the committed corpus, running ${seconds}s"
status=0
(cd "$work" && "$OLDPWD/build/fuzz/fuzz/knob_fuzz" -max_len=128 \
  -max_total_time="$seconds" -print_final_stats=1 . >fuzz.log 2>&1) ||
  status=$?
grep -E "DONE|stat::|invariant|ERROR|runtime error" "$work/fuzz.log" || true
if [ "$status" -ne 0 ]; then
  echo "fuzz: FAILED"
  tail -n 40 "$work/fuzz.log"
  exit 1
fi
echo "fuzz: passed; corpus grew to $(ls "$work" | grep -vc '^fuzz.log$') inputs"
