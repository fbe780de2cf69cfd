#!/usr/bin/env bash
# Takes the README's pictures of the looks: the embedding example's second
# row (the arc art's pan knob, the filmstrip's drive knob, the arc art's
# level knob with the range's ends) in GTK's light and dark themes, the
# classic knobs above it, and the LED ring of a program's own art.
# Usage: scripts/own-x.sh scripts/looks-shots.sh KNOB-EMBED KNOB-LEDRING OUT-DIR
set -euo pipefail
embed=$1
ledring=$2
out=$3
shoot() {  # program title file
  "$1" &
  local pid=$! window
  window=$(xdotool search --sync --onlyvisible --name "^$2\$" | head -n 1)
  sleep 1.2
  import -window "$window" "$3"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
shoot "$embed" "knob embed" "$out/knob-looks.png"
GTK_THEME=Adwaita:dark shoot "$embed" "knob embed" "$out/knob-looks-dark.png"
shoot "$ledring" "knob led ring" "$out/knob-ledring.png"
GTK_THEME=Adwaita:dark shoot "$ledring" "knob led ring" "$out/knob-ledring-dark.png"
# Light and dark side by side.
convert "$out/knob-looks.png" "$out/knob-looks-dark.png" +append \
  "$out/knob-looks-both.png"
convert "$out/knob-ledring.png" "$out/knob-ledring-dark.png" +append \
  "$out/knob-ledring-both.png"
rm "$out/knob-looks.png" "$out/knob-looks-dark.png" "$out/knob-ledring.png" \
  "$out/knob-ledring-dark.png"
