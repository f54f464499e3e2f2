#!/usr/bin/env bash
# Ends the wine session and the X display of a build tree's window prefix
# (scripts/wine-x-run.sh).
set -euo pipefail
build_dir="${1:?usage: wine-stop-x.sh <build dir>}"
prefix="$(cd "$build_dir" && pwd)/wineprefix-x"
if [ -d "$prefix" ]; then
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  WINEPREFIX="$prefix" wineserver -w 2>/dev/null || true
  rm -f "$prefix/.warm"
fi
pid_file="$prefix.xvfb.pid"
if [ -f "$pid_file" ]; then
  pid="$(cat "$pid_file")"
  # Only the display this tree started, never another process with its id.
  if [ -n "$pid" ] && [ "$(ps -o comm= -p "$pid" 2>/dev/null)" = "Xvfb" ]; then
    kill "$pid" 2>/dev/null || true
    while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
  fi
  rm -f "$pid_file"
fi
