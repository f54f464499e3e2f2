#!/usr/bin/env bash
# Installs every Debian package the build, tests, benchmarks and fuzzers need.
# Idempotent: packages already present are skipped by apt.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config g++ clang llvm libclang-rt-14-dev ccache python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libswresample-dev libsamplerate0-dev libsoxr-dev libspeexdsp-dev
  libabsl-dev libprotobuf-dev protobuf-compiler
  libyuv-dev libvpx-dev libavutil-dev lzma-dev
  libicu-dev libpixman-1-dev libcairo2-dev
  rapidjson-dev libeigen3-dev
  libflatbuffers-dev flatbuffers-compiler capnproto libcapnp-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev googletest wine wine64
  7zip xdelta3 zstd
  libsimdjson-dev liblcms2-dev colord-data libgs-common icc-profiles-free argyll-ref
  libswscale-dev gcab libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  unicode-data python3-numpy icu-devtools gettext
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
