#!/usr/bin/env bash
# Runs a Windows program of the build that uses wine's desktop (real
# windows, GDI device contexts, the graphics stack): under wine, in a prefix
# of its own beside the build's (wine's desktop is bound to the X display
# its session started on, and its process holds the output of the program
# that started it), on an X display of its own (Xvfb). Both end with the
# program, so a machine without a display runs it too. One such program
# runs at a time per build tree.
set -euo pipefail
program="$1"
shift
scripts="$(cd "$(dirname "$0")" && pwd)"
build_dir="$("$scripts/wine-build-dir.sh" "$program")"
if ! command -v Xvfb >/dev/null; then
  echo "wine-x-run.sh: Xvfb is missing (scripts/setup.sh installs package xvfb)" >&2
  exit 1
fi
prefix="$build_dir/wineprefix-x"
exec 8>"$build_dir/wineprefix-x.run.lock"
flock 8

# What a run that was killed left behind (scripts/wine-stop.sh ends it too).
"$scripts/wine-stop-x.sh" "$build_dir" 8>&-

display_file="$(mktemp)"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$display_file" 8>&- >/dev/null 2>&1 &
echo $! >"$prefix.xvfb.pid"
trap '"$scripts/wine-stop-x.sh" "$build_dir" 8>&-; rm -f "$display_file"' EXIT
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  kill -0 "$(cat "$prefix.xvfb.pid")" 2>/dev/null ||
    { echo "wine-x-run.sh: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$display_file" ] || { echo "wine-x-run.sh: Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$display_file")"
export NV_WINE_PREFIX="$prefix" NV_WINE_BUILD_DIR="$build_dir"
# A program that faults ends at once instead of waiting on wine's crash
# dialog on the display; and with no window manager on the display, windows
# are wine's own (a managed window waits for one when it is hidden).
if [ ! -f "$prefix/.x-settings" ]; then
  "$scripts/wine-run.sh" reg.exe add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog \
    /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1 8>&-
  "$scripts/wine-run.sh" reg.exe add 'HKCU\Software\Wine\X11 Driver' /v Managed \
    /t REG_SZ /d N /f </dev/null >/dev/null 2>&1 8>&-
  touch "$prefix/.x-settings"
fi
# NV_WINE_X_DESKTOP=<width>x<height>: the program's windows live in a wine
# virtual desktop of that size on the display. Its display modes have a
# refresh rate (60 Hz), where Xvfb's own mode has no timing and wine reports
# the hardware's default rate (0). The setting is the prefix's, per program
# name: a mark beside it tells what was set, so that a run without it
# takes it back.
name="$(basename "$program")"
desktop_mark="$prefix/.x-desktop-$name"
desktop_key="HKCU\\Software\\Wine\\AppDefaults\\$name\\Explorer"
if [ -n "${NV_WINE_X_DESKTOP:-}" ]; then
  if [ "$(cat "$desktop_mark" 2>/dev/null)" != "$NV_WINE_X_DESKTOP" ]; then
    "$scripts/wine-run.sh" reg.exe add "$desktop_key" /v Desktop /t REG_SZ /d "$name" /f \
      </dev/null >/dev/null 2>&1 8>&-
    "$scripts/wine-run.sh" reg.exe add 'HKCU\Software\Wine\Explorer\Desktops' /v "$name" \
      /t REG_SZ /d "$NV_WINE_X_DESKTOP" /f </dev/null >/dev/null 2>&1 8>&-
    echo "$NV_WINE_X_DESKTOP" >"$desktop_mark"
  fi
elif [ -f "$desktop_mark" ]; then
  "$scripts/wine-run.sh" reg.exe delete "$desktop_key" /f </dev/null >/dev/null 2>&1 8>&-
  rm -f "$desktop_mark"
fi
"$scripts/wine-run.sh" "$program" "$@" 8>&-
