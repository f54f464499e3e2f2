#!/usr/bin/env bash
# Runs a Windows program of the build under wine: the prefix lives in the
# build tree (never in the user's home), the build's own DLLs are found
# through WINEPATH (the compiler's runtime is linked into every module, so
# the toolchain's DLL folders are not on it), and a persistent wineserver is
# started on first use (scripts/wine-stop.sh ends it).
set -euo pipefail
program="$1"
shift
build_dir="$("$(dirname "$0")/wine-build-dir.sh" "$program")"
# NV_WINE_PREFIX: another prefix of the build tree (scripts/wine-x-run.sh).
export WINEPREFIX="${NV_WINE_PREFIX:-$build_dir/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEPATH="Z:${build_dir//\//\\}\\bin"
# Tests run in parallel: the first one creates the prefix, the others wait.
(
  flock 9
  if [ ! -f "$WINEPREFIX/.initialized" ]; then
    mkdir -p "$WINEPREFIX"
    # The lock's descriptor is not handed on: the wineserver these start
    # outlives the subshell and would hold the lock.
    wineboot --init </dev/null >/dev/null 2>&1 9>&- || true
    # wineboot returns before a new prefix is finished: wait for the
    # wineserver it started to end, or that half-set-up server (whose
    # service database loses what the first tests create) serves the run.
    wineserver -w </dev/null >/dev/null 2>&1 9>&- || true
    touch "$WINEPREFIX/.initialized"
  fi
  wineserver -p </dev/null >/dev/null 2>&1 9>&- || true
  # Programs started at once against a server that has just come up can
  # hang while wine's own services start: one program runs first, alone.
  # (scripts/wine-stop.sh removes the mark with the server.)
  if [ ! -f "$WINEPREFIX/.warm" ]; then
    wine cmd.exe /c exit </dev/null >/dev/null 2>&1 9>&- || true
    touch "$WINEPREFIX/.warm"
  fi
) 9>"$WINEPREFIX.lock"
exec wine "$program" "$@"
