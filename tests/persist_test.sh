#!/usr/bin/env bash
# Values saved by one run of a program come back in the next, exactly: runs
# the persistence program twice with a private HOME (its config file
# there), spoiling one stored value between the runs, and compares what the
# two runs printed.
# Usage: persist_test.sh PROGRAM [LOCALES]
set -euo pipefail
program=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config
# A German locale where the build made one: a decimal comma must not reach
# the stored text.
run=(env)
if [ -n "${2:-}" ] && [ -d "$2/de_DE.UTF-8" ]; then
  run=(env "LOCPATH=$2" LC_ALL=de_DE.UTF-8)
fi
timeout 30 "${run[@]}" "$program" save >"$home/first"
config=$(find "$home" -type f -name '*knob-persist-test*' | head -n 1)
[ -n "$config" ] || { echo "persist: no config file written"; exit 1; }
echo "persist: the first run wrote $(basename "$config"):"
sed 's/^/  /' "$config"
grep -q '^Value=0.123456789$' "$config" || { echo "persist: 0.123456789 lost digits"; exit 1; }
if grep -q ',' "$config"; then echo "persist: a decimal comma was stored"; exit 1; fi
# A spoiled entry: the second run leaves that knob as it is.
awk '/^\[Persistent_Options\/Knob\/spoiled\]/ {s = 1} s && /^Value=/ {$0 = "Value=abc"; s = 0} {print}' \
  "$config" >"$config.new"
mv "$config.new" "$config"
timeout 30 "${run[@]}" "$program" restore >"$home/second"
echo "persist: first run:"; sed 's/^/  /' "$home/first"
echo "persist: second run:"; sed 's/^/  /' "$home/second"
line() { grep "^$1 " "$2"; }
status=0
for name in gain tiny largest third tuning frequency; do
  if [ "$(line "$name" "$home/first")" != "$(line "$name" "$home/second")" ]; then
    echo "persist: $name did not come back exactly"
    status=1
  fi
done
# -0 comes back as 0; the spoiled entry and the value outside today's
# range leave their knobs at their minimum; the restore queued no update.
expect() {
  if [ "$(line "$1" "$home/second")" != "$1 $2" ]; then
    echo "persist: $1 is '$(line "$1" "$home/second")', not '$1 $2'"
    status=1
  fi
}
expect zero "0x0p+0 0"
expect spoiled "0x0p+0 0"
expect level "0x0p+0 0"
expect restored "7 updates 0"
[ "$status" -eq 0 ] && echo "persist: every value came back exactly"
exit "$status"
