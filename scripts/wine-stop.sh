#!/usr/bin/env bash
# Ends the persistent wineserver of a build tree's wine prefix.
set -euo pipefail
build_dir="${1:?usage: wine-stop.sh <build dir>}"
prefix="$(cd "$build_dir" && pwd)/wineprefix"
WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
rm -f "$prefix/.warm"
"$(dirname "$0")/wine-stop-x.sh" "$build_dir"
