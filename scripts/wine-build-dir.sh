#!/usr/bin/env bash
# Prints the build tree of a Windows program of the build: NV_WINE_BUILD_DIR
# when set, else the nearest parent of the program holding CMakeCache.txt.
set -euo pipefail
program="${1:?usage: wine-build-dir.sh <program>}"
build_dir="${NV_WINE_BUILD_DIR:-}"
if [ -z "$build_dir" ]; then
  build_dir="$(cd "$(dirname "$program")" && pwd)"
  while [ "$build_dir" != "/" ] && [ ! -f "$build_dir/CMakeCache.txt" ]; do
    build_dir="$(dirname "$build_dir")"
  done
fi
echo "$build_dir"
