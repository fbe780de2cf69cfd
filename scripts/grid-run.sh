#!/usr/bin/env bash
# Many controls at once, on an X server of its own with room for a 32 x 32
# grid: knobs of the classic and the arc art moved by ChangeValue at every
# frame against wxSlider and controls whose paint draws nothing (refreshed
# whole, or only in the column a knob's dot repaints: the repaint floor),
# each in a
# process of its own and in turn; 256 modulated knobs moved by
# SetModulatedValue against the same moved by ChangeValue; then start-up and memory of 1024 of them.
# Prints one table of ratios of medians, each against its baseline of the
# same run.
# Usage: scripts/grid-run.sh ROUNDS SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${KNOB_GRID_SERVER:-}" ]; then
  export KNOB_GRID_SERVER=1 KNOB_X_SCREEN=2048x2048x24
  exec scripts/own-x.sh "$0" "$@"
fi
rounds=$1
seconds=$2
grid=build/release/bench/knob_grid
kinds=(classic arc slider floor floor-system repaint)
# Modulated knobs, 256 of them: moved by ChangeValue, or standing while
# SetModulatedValue moves their marks.
mod_kinds=(classic-mod classic-live arc-mod arc-live)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for ((r = 0; r < rounds; r++)); do
  for side in 16 32; do
    for kind in "${kinds[@]}"; do
      "$grid" automate "$kind" "$side" "$seconds" >>"$out/$kind-$side" 2>/dev/null
    done
  done
  for kind in "${mod_kinds[@]}"; do
    "$grid" automate "$kind" 16 "$seconds" >>"$out/$kind-16" 2>/dev/null
  done
  for kind in classic arc slider none; do
    start=$(date +%s%N)
    "$grid" startup "$kind" 32 >"$out/last" 2>/dev/null
    end=$(date +%s%N)
    echo "startup_ms $(( (end - start) / 1000000 ))" >>"$out/start-$kind"
    grep rss_kib "$out/last" >>"$out/start-$kind"
  done
done

# The median of one figure over the rounds.
median() {
  awk -v key="$2" '$1 == key {print $2}' "$out/$1" | sort -g |
    awk '{a[NR] = $1} END {print NR ? a[int((NR + 1) / 2)] : 0}'
}
row() {  # what, measured, baseline, goal, detail
  awk -v w="$1" -v m="$2" -v b="$3" -v g="$4" -v d="$5" 'BEGIN {
    printf "| %-52s | %7.2fx | %s (%s)\n", w, (b > 0 ? m / b : 0), g, d }'
}

printf '| %-52s | %8s | %s\n' "many controls at once (medians of $rounds)" \
  "ratio" "goal"
for side in 16 32; do
  n=$((side * side))
  declare -A cpu=() ticks=() paints=()
  for kind in "${kinds[@]}"; do
    cpu[$kind]=$(median "$kind-$side" cpu_us_per_tick)
    ticks[$kind]=$(median "$kind-$side" ticks_per_s)
    paints[$kind]=$(median "$kind-$side" paints_per_s)
  done
  for art in classic arc; do
    ms() { awk -v u="$1" 'BEGIN {printf "%.1f ms", u / 1000}'; }
    row "$n knobs ($art): CPU per tick / $n wxSlider" "${cpu[$art]}" \
      "${cpu[slider]}" "at most 1.00x" "$(ms "${cpu[$art]}") / $(ms "${cpu[slider]}")"
    row "$n knobs ($art): CPU per tick / empty-paint floor" "${cpu[$art]}" \
      "${cpu[floor]}" "at most 1.50x" "$(ms "${cpu[$art]}") / $(ms "${cpu[floor]}")"
    row "$n knobs ($art): CPU per tick / floor, system attributes" \
      "${cpu[$art]}" "${cpu[floor-system]}" "(the drawing's own cost)" \
      "$(ms "${cpu[$art]}") / $(ms "${cpu[floor-system]}")"
    goal="at most 2.50x"
    [ "$art" = arc ] && goal="at most 2.00x"
    [ "$side" = 32 ] && goal="(beside the 256)"
    row "$n knobs ($art): CPU per tick / repaint floor" "${cpu[$art]}" \
      "${cpu[repaint]}" "$goal" \
      "$(ms "${cpu[$art]}") / $(ms "${cpu[repaint]}")"
    printf '| %-52s | %8s | %s\n' "$n knobs ($art): ticks and paints a second" \
      "${ticks[$art]}" "60 where the floor holds it (paints ${paints[$art]}; sliders ${ticks[slider]}, floor ${ticks[floor]}, system floor ${ticks[floor-system]}, repaint floor ${ticks[repaint]})"
  done
done
for art in classic arc; do
  live=$(median "$art-live-16" cpu_us_per_tick)
  moved=$(median "$art-mod-16" cpu_us_per_tick)
  plain=$(median "$art-16" cpu_us_per_tick)
  ms() { awk -v u="$1" 'BEGIN {printf "%.1f ms", u / 1000}'; }
  row "256 knobs ($art): SetModulatedValue / ChangeValue" "$live" "$moved" \
    "at most 1.00x" "$(ms "$live") / $(ms "$moved"), both with modulation"
  row "256 knobs ($art): SetModulatedValue / plain ChangeValue" "$live" \
    "$plain" "(stated)" "$(ms "$live") / $(ms "$plain") without modulation"
done
kt=$(median start-classic startup_ms)
at=$(median start-arc startup_ms)
st=$(median start-slider startup_ms)
row "start-up to first paint: 1024 knobs / 1024 wxSlider" "$kt" "$st" \
  "at most 1.20x" "$kt ms / $st ms; arc art $at ms"
km=$(median start-classic rss_kib)
am=$(median start-arc rss_kib)
sm=$(median start-slider rss_kib)
nm=$(median start-none rss_kib)
awk -v k="$km" -v a="$am" -v s="$sm" -v n="$nm" 'BEGIN {
  printf "| %-52s | %5.1f KiB | stated (arc art %.1f KiB; wxSlider %.1f KiB)\n",
    "resident memory per knob, 1024 in a frame", (k - n) / 1024,
    (a - n) / 1024, (s - n) / 1024 }'
