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
  mingw-w64-x86-64-dev googletest wine wine64 xvfb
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

# The Windows build links libraries that Debian builds for Linux only. They
# come from the Debian source packages of the installed versions (the same
# as the Linux build's): protobuf's sources are unpacked here for the win
# preset to compile; ICU is cross-built here, once per version, into a prefix
# outside the clone (NV_MINGW_ROOT, one folder per package and version) that
# the win preset finds.
NV_MINGW_ROOT="${NV_MINGW_ROOT:-/usr/local/nv-mingw}"
NV_SETUP_JOBS="${NV_SETUP_JOBS:-$(nproc)}"

ensure_source_lists() {
  local sources_file=/etc/apt/sources.list.d/nv-debian-src.sources
  if [ ! -f "$sources_file" ]; then
    . /etc/os-release
    printf '%s\n' \
      "Types: deb-src" "URIs: http://deb.debian.org/debian" \
      "Suites: ${VERSION_CODENAME} ${VERSION_CODENAME}-updates" "Components: main" \
      "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" "" \
      "Types: deb-src" "URIs: http://deb.debian.org/debian-security" \
      "Suites: ${VERSION_CODENAME}-security" "Components: main" \
      "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
      $SUDO tee "$sources_file" >/dev/null
    $SUDO apt-get update -q
  fi
}

# unpack_source <source package> <version> <dir>: the Debian source package
# unpacked into <dir> with Debian's patches; when the patch file cannot be
# fetched, the orig tarball of the same version.
unpack_source() {
  local package="$1" version="$2" dir="$3" work
  ensure_source_lists
  work="$(mktemp -d)"
  if (cd "$work" && apt-get source -q --download-only "${package}=${version}" >/dev/null &&
      dpkg-source -x "${package}"_*.dsc src >/dev/null); then
    mv "$work/src" "$dir"
  else
    local orig
    orig="$(ls "$work/${package}_"*.orig.tar.* 2>/dev/null | head -n 1)"
    if [ -z "$orig" ]; then
      echo "setup: cannot fetch the sources of ${package} ${version}" >&2
      rm -rf "$work"
      return 1
    fi
    mkdir -p "$dir"
    tar -xf "$orig" -C "$dir" --strip-components=1
  fi
  rm -rf "$work"
}

# source_tree <source package> <version> <file it holds>: the sources
# unpacked once into /usr/local/src/nv-<package>-<version>, for the win
# preset to compile.
source_tree() {
  local package="$1" version="$2" dir="/usr/local/src/nv-$1-$2" work
  [ -f "$dir/$3" ] && return 0
  $SUDO mkdir -p /usr/local/src
  work="$(mktemp -d)"
  unpack_source "$package" "$version" "$work/src"
  $SUDO mv "$work/src" "$dir"
  rm -rf "$work"
  echo "setup: ${package} ${version} sources in $dir"
}

source_tree protobuf "$(dpkg-query -W -f='${Version}' libprotobuf-dev)" CMakeLists.txt
# abseil's 128-bit integers: the headers are the host's; the win preset
# compiles the one source behind them (their stream output) from here.
source_tree abseil "$(dpkg-query -W -f='${Version}' libabsl-dev)" absl/numeric/int128.cc

MINGW_HOST=x86_64-w64-mingw32
# The C++ runtime (libgcc, libstdc++, winpthread) is linked into each DLL,
# as in the project's own modules, and none of it is exported. The driver
# switches back to import libraries after its static libstdc++, so
# libstdc++ and winpthread are named before that, statically.
MINGW_LDFLAGS="-static-libgcc -static-libstdc++ -Wl,--exclude-libs,ALL"
MINGW_RUNTIME_LIBS="-Wl,-Bstatic,-lstdc++,-lpthread,-Bdynamic"

# ICU: a native build gives the tools that build its data, then the cross
# build makes its DLLs (icuuc, icuin, icudt) and import libraries.
ICU_VERSION="$(dpkg-query -W -f='${Version}' libicu-dev)"
ICU_PREFIX="${NV_MINGW_ROOT}/icu-${ICU_VERSION}"
if [ ! -f "$ICU_PREFIX/.complete" ]; then
  started=$SECONDS
  work="$(mktemp -d)"
  unpack_source icu "$ICU_VERSION" "$work/src"
  mkdir -p "$work/native" "$work/cross"
  (cd "$work/native" &&
     "$work/src/source/configure" --disable-tests --disable-samples --disable-extras \
       --disable-layoutex >/dev/null &&
     make -j"$NV_SETUP_JOBS" >/dev/null 2>&1)
  (cd "$work/cross" &&
     CC=${MINGW_HOST}-gcc-posix CXX=${MINGW_HOST}-g++-posix LDFLAGS="$MINGW_LDFLAGS" \
     "$work/src/source/configure" --host=$MINGW_HOST --with-cross-build="$work/native" \
       --prefix="$ICU_PREFIX" --enable-shared --disable-static --disable-tests \
       --disable-samples --disable-extras --disable-layoutex --disable-tools >/dev/null &&
     make -j"$NV_SETUP_JOBS" DEFAULT_LIBS="-lm $MINGW_RUNTIME_LIBS" >/dev/null 2>&1 &&
     $SUDO make install DEFAULT_LIBS="-lm $MINGW_RUNTIME_LIBS" >/dev/null)
  $SUDO touch "$ICU_PREFIX/.complete"
  rm -rf "$work"
  echo "setup: ICU ${ICU_VERSION} for ${MINGW_HOST} in $ICU_PREFIX ($((SECONDS - started)) s)"
fi

# autotools_cross <source package> <version> <prefix> <configure arguments>...:
# a static library cross-built with the package's own configure script.
autotools_cross() {
  local package="$1" version="$2" prefix="$3" started=$SECONDS work
  shift 3
  [ -f "$prefix/.complete" ] && return 0
  work="$(mktemp -d)"
  unpack_source "$package" "$version" "$work/src"
  # Debian's patches leave the generated build files older than their
  # inputs; they are used as shipped, not generated again.
  find "$work/src" \( -name aclocal.m4 -o -name configure -o -name Makefile.in \
    -o -name config.h.in \) -exec touch {} +
  mkdir -p "$work/build"
  (cd "$work/build" &&
     CC=${MINGW_HOST}-gcc-posix CXX=${MINGW_HOST}-g++-posix \
     "$work/src/configure" --host=$MINGW_HOST --prefix="$prefix" --disable-shared \
       --enable-static "$@" >/dev/null &&
     make -j"$NV_SETUP_JOBS" >/dev/null 2>&1 &&
     $SUDO make install >/dev/null)
  $SUDO touch "$prefix/.complete"
  rm -rf "$work"
  echo "setup: ${package} ${version} for ${MINGW_HOST} in $prefix ($((SECONDS - started)) s)"
}

# pixman and cairo's image backend (with the Win32 fonts, cairo's only font
# backend here) for the 2D library; static, so the stand-in's DLL holds them.
PIXMAN_VERSION="$(dpkg-query -W -f='${Version}' libpixman-1-dev)"
PIXMAN_PREFIX="${NV_MINGW_ROOT}/pixman-${PIXMAN_VERSION}"
autotools_cross pixman "$PIXMAN_VERSION" "$PIXMAN_PREFIX" --disable-gtk --disable-libpng \
  --disable-openmp
CAIRO_VERSION="$(dpkg-query -W -f='${Version}' libcairo2-dev)"
CAIRO_PREFIX="${NV_MINGW_ROOT}/cairo-${CAIRO_VERSION}"
# The cross compiler's fortified string functions come from libssp.
PKG_CONFIG_LIBDIR="$PIXMAN_PREFIX/lib/pkgconfig" PKG_CONFIG_PATH="" LIBS="-lssp" \
  autotools_cross cairo "$CAIRO_VERSION" "$CAIRO_PREFIX" --enable-win32 --enable-win32-font \
  --disable-xlib --disable-xcb --disable-xlib-xrender --disable-ft --disable-fc --disable-png \
  --disable-ps --disable-pdf --disable-svg --disable-script --disable-interpreter \
  --disable-trace --disable-gobject --disable-full-testing --without-x
