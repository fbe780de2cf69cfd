#!/usr/bin/env bash
# The body of ./bench.sh, on an X display: the in-process benchmarks, then
# start-up time and resident memory of the knob test frame against a frame
# with only a text box, over alternating runs.
# Usage: scripts/bench-run.sh RUNS [BENCHMARK FLAGS...]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=$1
shift
out=$(mktemp)
trap 'rm -f "$out"' EXIT
build/release/bench/knob_bench --benchmark_color=false "$@" >"$out"
# The benchmarks' own lines (medians when repeated), then the table.
grep -E "^(BM_|Benchmark|---)" "$out" | sed '/^| /,$d' || true
echo

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
probe=build/release/bench/knob_startup
knob_t=() bare_t=() knob_m=() bare_m=()
for ((i = 0; i < runs; i++)); do
  for mode in knob bare; do
    start=$(date +%s%N)
    rss=$("$probe" "$mode" | awk '/^rss_kib/ {print $2}')
    end=$(date +%s%N)
    if [ "$mode" = knob ]; then knob_t+=($(( (end - start) / 1000 ))); knob_m+=("$rss")
    else bare_t+=($(( (end - start) / 1000 ))); bare_m+=("$rss"); fi
  done
done
kt=$(printf '%s\n' "${knob_t[@]}" | median)
bt=$(printf '%s\n' "${bare_t[@]}" | median)
km=$(printf '%s\n' "${knob_m[@]}" | median)
bm=$(printf '%s\n' "${bare_m[@]}" | median)

sed -n '/^| measured against its baseline/,$p' "$out"
awk -v k="$kt" -v b="$bt" -v n="$runs" 'BEGIN {
  printf "| %-48s | %8.3fx | at most 1.05x (median of %d runs each: %.1f ms / %.1f ms)\n",
    "start-up to first paint: knob frame / bare", k / b, n, k / 1000, b / 1000 }'
awk -v k="$km" -v b="$bm" 'BEGIN {
  printf "| %-48s | %+7d KiB | at most +1024 KiB (%d KiB / %d KiB)\n",
    "resident memory: knob frame - bare", k - b, k, b }'
