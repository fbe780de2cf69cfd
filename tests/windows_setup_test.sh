#!/usr/bin/env bash
# The Windows set-up's reading of the machine's apt sources, run against
# copies of them in both of apt's forms and against broken ones, each with
# a cache of its own: it finds the archive, the suites and the keyring the
# machine names and fetches the toolkit's and expat's sources through them;
# with no Debian entry, or an archive apt cannot read, it stops with a
# message that says so.
# Usage: tests/windows_setup_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
setup=$here/../scripts/windows-setup.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "windows set-up test: FAILED: $*"; failures=$((failures + 1)); }

# The machine's Debian entries, from either form, as lines of
# "URI|suite|components|keyring".
python3 - /etc/apt >"$work/entries" <<'PY'
import glob, os, re, sys
etc = sys.argv[1]
codename = ""
for line in open("/etc/os-release"):
    if line.startswith("VERSION_CODENAME="):
        codename = line.split("=", 1)[1].strip().strip('"')
def debian(suite):
    return not codename or suite == codename or suite.startswith(codename + "-")
def one_line(path):
    for line in open(path):
        line = line.split("#", 1)[0].strip()
        m = re.match(r"deb\s+(\[([^]]*)\]\s+)?(\S+)\s+(\S+)\s+(.*)", line)
        if not m or not debian(m.group(4)):
            continue
        opts = dict(o.split("=", 1) for o in (m.group(2) or "").split() if "=" in o)
        print("|".join([m.group(3), m.group(4), m.group(5), opts.get("signed-by", "")]))
def deb822(path):
    for stanza in re.split(r"\n\s*\n", open(path).read()):
        fields = {}
        for line in stanza.splitlines():
            if line.startswith("#") or not line.strip() or line[0] in " \t":
                continue
            key, _, value = line.partition(":")
            fields[key.strip()] = value.strip()
        if "deb" not in fields.get("Types", "").split() or fields.get("Enabled") == "no":
            continue
        for uri in fields.get("URIs", "").split():
            for suite in fields.get("Suites", "").split():
                if debian(suite):
                    print("|".join([uri, suite, fields.get("Components", ""),
                                    fields.get("Signed-By", "")]))
if os.path.exists(etc + "/sources.list"):
    one_line(etc + "/sources.list")
for path in sorted(glob.glob(etc + "/sources.list.d/*.list")):
    one_line(path)
for path in sorted(glob.glob(etc + "/sources.list.d/*.sources")):
    deb822(path)
PY
[ -s "$work/entries" ] || { echo "windows set-up test: this machine names no Debian entry"; exit 1; }
echo "windows set-up test: the machine names $(wc -l <"$work/entries") Debian entries"

# The same entries in each form.
mkdir -p "$work/deb822/sources.list.d" "$work/one-line/sources.list.d"
while IFS='|' read -r uri suite components key; do
  printf 'Types: deb\nURIs: %s\nSuites: %s\nComponents: %s\n' \
    "$uri" "$suite" "$components" >>"$work/deb822/sources.list.d/debian.sources"
  [ -n "$key" ] && printf 'Signed-By: %s\n' "$key" >>"$work/deb822/sources.list.d/debian.sources"
  printf '\n' >>"$work/deb822/sources.list.d/debian.sources"
  printf 'deb %s%s %s %s\n' "${key:+[signed-by=$key] }" "$uri" "$suite" \
    "$components" >>"$work/one-line/sources.list"
done <"$work/entries"
# A third party's repository beside them (an empty local folder, named by
# no host) is passed over.
mkdir -p "$work/other-archive"
printf 'deb [signed-by=/nonexistent.gpg] file:%s stable main\n' \
  "$work/other-archive" >"$work/one-line/sources.list.d/other.list"

run() {  # form: runs the set-up's source fetch with a cache of its own
  XDG_CACHE_HOME=$work/cache-$1 KNOB_APT_ETC=$work/$1 "$setup" --sources \
    >"$work/$1.out" 2>&1
}
for form in deb822 one-line; do
  if ! run "$form"; then
    fail "the $form form: the set-up failed:"
    sed 's/^/  /' "$work/$form.out"
    continue
  fi
  private=$work/cache-$form/knob/apt
  first_uri=$(head -n 1 "$work/entries" | cut -d'|' -f1)
  grep -qF "$first_uri" "$private/sources.list" "$private/parts/debian.sources" 2>/dev/null ||
    fail "the $form form: the private entries do not name $first_uri"
  grep -q "other-archive" "$private/sources.list" "$private/parts/"* 2>/dev/null &&
    fail "the $form form: a third party's entry was taken"
  wx=$(awk '$1 == "wxwidgets3.2" {print $2}' "$work/$form.out")
  [ -n "$wx" ] && [ -f "$work/cache-$form/knob/src/wxwidgets3.2-$wx/configure" ] ||
    fail "the $form form: no toolkit source was fetched"
  [ -n "$(ls -d "$work/cache-$form/knob/src/expat-"* 2>/dev/null)" ] ||
    fail "the $form form: no expat source was fetched"
  echo "windows set-up test: the $form form: wxwidgets3.2 $wx fetched"
done

# No Debian entry at all: a clear message, no fetch.
mkdir -p "$work/none/sources.list.d"
if run none; then
  fail "no entries: the set-up succeeded"
elif ! grep -q "no Debian entry" "$work/none.out"; then
  fail "no entries: the message does not say so:"
  sed 's/^/  /' "$work/none.out"
fi
# An archive apt cannot read (an empty local folder, named by no host):
# apt's own error, then the set-up's.
mkdir -p "$work/dead/sources.list.d" "$work/dead-archive"
head -n 1 "$work/entries" | while IFS='|' read -r uri suite components key; do
  printf 'deb file:%s %s %s\n' "$work/dead-archive" "$suite" "$components" \
    >"$work/dead/sources.list"
done
if run dead; then
  fail "a dead archive: the set-up succeeded"
elif ! grep -q "apt could not read" "$work/dead.out" ||
     ! grep -q "dead-archive" "$work/dead.out"; then
  fail "a dead archive: apt's error or the set-up's message is missing:"
  sed 's/^/  /' "$work/dead.out"
fi
echo "windows set-up test: no entries and a dead archive stop with a message"
[ "$failures" -eq 0 ] || exit 1
echo "windows set-up test: passed"
