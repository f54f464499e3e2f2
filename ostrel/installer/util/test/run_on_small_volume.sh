#!/usr/bin/env bash
# Runs a test program with NV_SMALL_VOLUME naming an empty folder on a tmpfs
# of SIZE, mounted in a mount namespace of the program's own, so that writing
# there runs out of space for real.
#
#   run_on_small_volume.sh SIZE WINE_RUN PROGRAM [ARGS...]
#
# A PROGRAM ending in .exe runs through WINE_RUN (scripts/wine-run.sh) with a
# wineserver of its own inside the namespace, since a shared one would not
# see the mount; NV_WINE_BUILD_DIR names the build tree, and that server is
# ended afterwards. Exits 77 (skipped) where no namespace or tmpfs can be had.
set -euo pipefail
size="$1"
wine_run="$2"
shift 2

if [ "${NV_SMALL_VOLUME_INSIDE:-}" != 1 ]; then
  if ! unshare -rm true 2>/dev/null; then
    echo "no mount namespace can be made here: skipped"
    exit 77
  fi
  NV_SMALL_VOLUME_INSIDE=1 exec unshare -rm "$0" "$size" "$wine_run" "$@"
fi

volume="$(mktemp -d)"
cleanup() {
  umount "$volume" 2>/dev/null || true
  rmdir "$volume" 2>/dev/null || true
}
trap cleanup EXIT
if ! mount -t tmpfs -o "size=$size" tmpfs "$volume"; then
  echo "no tmpfs can be mounted here: skipped"
  exit 77
fi

program="$1"
if [[ "$program" != *.exe ]]; then
  NV_SMALL_VOLUME="$volume" "$@"
  exit
fi

# Wine names its server after the prefix folder's device and inode, so the
# prefix is seen here through an overlay (a folder of its own, whose changes
# are dropped afterwards): the program gets a server inside this namespace,
# which sees the mount, and no program outside can reach that server.
prefix="${NV_WINE_BUILD_DIR:?}/wineprefix"
scratch="$(mktemp -d)"
mkdir -p "$prefix" "$scratch/upper" "$scratch/work" "$scratch/runtime"
mount -t overlay overlay -o "lowerdir=$prefix,upperdir=$scratch/upper,workdir=$scratch/work" \
  "$prefix"
export XDG_RUNTIME_DIR="$scratch/runtime"
status=0
NV_SMALL_VOLUME="Z:${volume//\//\\}" "$wine_run" "$@" || status=$?
WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
umount "$prefix" 2>/dev/null || true
rm -rf "$scratch"
exit "$status"
