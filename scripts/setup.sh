#!/usr/bin/env bash
# Installs every Debian package the build, tests, benchmarks and fuzzers need.
# Idempotent: packages already present are skipped by apt.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config g++ clang llvm libclang-rt-14-dev ccache python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libswresample-dev libsamplerate0-dev libsoxr-dev libspeexdsp-dev
  libabsl-dev libprotobuf-dev protobuf-compiler
  libyuv-dev libvpx-dev vpx-tools libavutil-dev lzma-dev
  libicu-dev libpixman-1-dev libcairo2-dev
  rapidjson-dev libeigen3-dev
  libflatbuffers-dev flatbuffers-compiler capnproto libcapnp-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev googletest wine wine64
  7zip xdelta3 zstd
  libsimdjson-dev liblcms2-dev colord-data libgs-common icc-profiles-free argyll-ref
  libswscale-dev gcab libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  unicode-data python3-numpy icu-devtools gettext dpkg-dev
  binutils publicsuffix libpsl-dev
  openssl
  libvulkan-dev mesa-vulkan-drivers
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
else
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The Windows build links protobuf-lite, which Debian builds for Linux only:
# the win preset compiles it from the Debian source package of the installed
# protobuf (the same version as the host's protoc), unpacked here once.
PROTOBUF_VERSION="$(dpkg-query -W -f='${Version}' libprotobuf-dev)"
PROTOBUF_SOURCE="/usr/local/src/nv-protobuf-${PROTOBUF_VERSION}"
if [ ! -f "$PROTOBUF_SOURCE/CMakeLists.txt" ]; then
  SOURCES_FILE=/etc/apt/sources.list.d/nv-debian-src.sources
  if [ ! -f "$SOURCES_FILE" ]; then
    . /etc/os-release
    printf '%s\n' \
      "Types: deb-src" "URIs: http://deb.debian.org/debian" \
      "Suites: ${VERSION_CODENAME} ${VERSION_CODENAME}-updates" "Components: main" \
      "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" "" \
      "Types: deb-src" "URIs: http://deb.debian.org/debian-security" \
      "Suites: ${VERSION_CODENAME}-security" "Components: main" \
      "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
      $SUDO tee "$SOURCES_FILE" >/dev/null
    $SUDO apt-get update -q
  fi
  WORK="$(mktemp -d)"
  (cd "$WORK" && apt-get source -q --download-only "protobuf=${PROTOBUF_VERSION}" &&
     dpkg-source -x protobuf_*.dsc src >/dev/null)
  $SUDO mkdir -p /usr/local/src
  $SUDO mv "$WORK/src" "$PROTOBUF_SOURCE"
  rm -rf "$WORK"
  echo "setup: protobuf ${PROTOBUF_VERSION} sources in $PROTOBUF_SOURCE"
fi
