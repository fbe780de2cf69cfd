#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test on a real X server
# (a virtual one when there is no display). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
scripts/build.sh
scripts/with-x.sh ctest --test-dir build --output-on-failure
