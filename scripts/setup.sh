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
  libicu-dev libpixman-1-dev libcairo2-dev zlib1g-dev libpng-dev
  rapidjson-dev libeigen3-dev
  libflatbuffers-dev flatbuffers-compiler capnproto libcapnp-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 nasm
  mingw-w64-x86-64-dev googletest wine wine64 xvfb libgl1 libglx-mesa0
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
    if ! tar -xf "$orig" -C "$dir" --strip-components=1; then
      rm -rf "$work"
      return 1
    fi
  fi
  rm -rf "$work"
}

# source_version <source package> <version>: <version> when its sources can
# be fetched, else the newest source version of the same upstream release
# (the archive keeps only the latest of a release's security updates).
source_version() {
  local versions
  ensure_source_lists
  versions="$(apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p')"
  if grep -qxF -- "$2" <<<"$versions"; then
    echo "$2"
  else
    grep -F -- "${2%-*}-" <<<"$versions" | sort -V | tail -n 1
  fi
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
icu_build() {
  local native="$PWD/native"
  mkdir -p native cross &&
  (cd native &&
     "$SRC/source/configure" --disable-tests --disable-samples --disable-extras \
       --disable-layoutex >/dev/null &&
     make -j"$NV_SETUP_JOBS" >/dev/null 2>&1) &&
  (cd cross &&
     CC=${MINGW_HOST}-gcc-posix CXX=${MINGW_HOST}-g++-posix LDFLAGS="$MINGW_LDFLAGS" \
     "$SRC/source/configure" --host=$MINGW_HOST --with-cross-build="$native" \
       --prefix="$PREFIX" --enable-shared --disable-static --disable-tests \
       --disable-samples --disable-extras --disable-layoutex --disable-tools >/dev/null &&
     make -j"$NV_SETUP_JOBS" DEFAULT_LIBS="-lm $MINGW_RUNTIME_LIBS" >/dev/null 2>&1 &&
     $SUDO make install DEFAULT_LIBS="-lm $MINGW_RUNTIME_LIBS" >/dev/null)
}

# cross_build <source package> <version> <prefix> <command>...: the Debian
# sources unpacked into a scratch folder and <command> run in an empty build
# folder beside them, with SRC and PREFIX set, to install into <prefix>;
# skipped when <prefix> is complete. Says how long it took. (Each step's
# failure is returned: called inside a list, the function runs without
# `set -e`.)
cross_build() {
  local package="$1" version="$2" prefix="$3" started=$SECONDS work
  shift 3
  [ -f "$prefix/.complete" ] && return 0
  work="$(mktemp -d)"
  unpack_source "$package" "$version" "$work/src" || return 1
  mkdir -p "$work/build"
  if ! (cd "$work/build" && SRC="$work/src" PREFIX="$prefix" "$@"); then
    echo "setup: the cross build of ${package} ${version} failed (in $work)" >&2
    return 1
  fi
  $SUDO touch "$prefix/.complete"
  rm -rf "$work"
  echo "setup: ${package} ${version} for ${MINGW_HOST} in $prefix ($((SECONDS - started)) s)"
}

# A static library cross-built with the package's own autotools configure
# script (arguments: configure's); made and installed from the build's
# subfolder MAKE_DIR when set (the library's own, without the package's
# tests and tools).
autotools_build() {
  # Debian's patches leave the generated build files older than their
  # inputs; they are used as shipped, not generated again.
  find "$SRC" \( -name aclocal.m4 -o -name configure -o -name Makefile.in \
    -o -name config.h.in \) -exec touch {} + &&
  CC=${MINGW_HOST}-gcc-posix CXX=${MINGW_HOST}-g++-posix \
    "$SRC/configure" --host=$MINGW_HOST --prefix="$PREFIX" --disable-shared \
      --enable-static "$@" >/dev/null &&
  make -C "${MAKE_DIR:-.}" -j"$NV_SETUP_JOBS" >/dev/null 2>&1 &&
  $SUDO make -C "${MAKE_DIR:-.}" install >/dev/null
}

# autotools_cross <source package> <version> <prefix> <configure arguments>...
autotools_cross() {
  local package="$1" version="$2" prefix="$3"
  shift 3
  cross_build "$package" "$version" "$prefix" autotools_build "$@"
}

# zlib: its own configure script (which knows mingw from CHOST), the static
# library only, with the pkg-config file libpng and cairo look for.
zlib_build() {
  CHOST=$MINGW_HOST CC=${MINGW_HOST}-gcc-posix AR=${MINGW_HOST}-ar RANLIB=${MINGW_HOST}-ranlib \
    "$SRC/configure" --static --prefix="$PREFIX" >/dev/null &&
  make -j"$NV_SETUP_JOBS" libz.a >/dev/null 2>&1 &&
  $SUDO make install >/dev/null
}
ZLIB_VERSION="$(dpkg-query -W -f='${Version}' zlib1g-dev)"
# (The folder is named without the version's epoch.)
ZLIB_PREFIX="${NV_MINGW_ROOT}/zlib-${ZLIB_VERSION#*:}"
PNG_VERSION="$(source_version libpng1.6 "$(dpkg-query -W -f='${Version}' libpng-dev)")"
PNG_PREFIX="${NV_MINGW_ROOT}/libpng-${PNG_VERSION}"
PIXMAN_VERSION="$(dpkg-query -W -f='${Version}' libpixman-1-dev)"
PIXMAN_PREFIX="${NV_MINGW_ROOT}/pixman-${PIXMAN_VERSION}"
CAIRO_VERSION="$(dpkg-query -W -f='${Version}' libcairo2-dev)"
CAIRO_PREFIX="${NV_MINGW_ROOT}/cairo-${CAIRO_VERSION}-png"
# zlib, then libpng (for cairo's PNG reader and writer), pixman and cairo's
# image backend (with the Win32 fonts, cairo's only font backend here, and
# its PNG functions) for the 2D library; static, so the stand-in's DLL holds
# them.
cairo_cross() {
  cross_build zlib "$ZLIB_VERSION" "$ZLIB_PREFIX" zlib_build &&
  CPPFLAGS="-I$ZLIB_PREFIX/include" LDFLAGS="-L$ZLIB_PREFIX/lib" \
    autotools_cross libpng1.6 "$PNG_VERSION" "$PNG_PREFIX" &&
  autotools_cross pixman "$PIXMAN_VERSION" "$PIXMAN_PREFIX" --disable-gtk --disable-libpng \
    --disable-openmp &&
  # The cross compiler's fortified string functions come from libssp.
  PKG_CONFIG_LIBDIR="$PIXMAN_PREFIX/lib/pkgconfig:$PNG_PREFIX/lib/pkgconfig:$ZLIB_PREFIX/lib/pkgconfig" \
    PKG_CONFIG_PATH="" LIBS="-lssp" MAKE_DIR=src \
    autotools_cross cairo "$CAIRO_VERSION" "$CAIRO_PREFIX" --enable-win32 --enable-win32-font \
    --disable-xlib --disable-xcb --disable-xlib-xrender --disable-ft --disable-fc --enable-png \
    --disable-ps --disable-pdf --disable-svg --disable-script --disable-interpreter \
    --disable-trace --disable-gobject --disable-full-testing --without-x
}

# The media library's dependencies, static, so media_core.dll holds them.
# libyuv: its CMake build, the static library only (the conversion tools
# and the shared library are not used).
libyuv_build() {
  cmake -S "$SRC" -B . -G Ninja -DCMAKE_TOOLCHAIN_FILE="$NV_REPO/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DTEST=OFF >/dev/null &&
  ninja -j"$NV_SETUP_JOBS" yuv >/dev/null &&
  $SUDO mkdir -p "$PREFIX/lib" "$PREFIX/include" &&
  $SUDO cp libyuv.a "$PREFIX/lib/" &&
  $SUDO cp -r "$SRC/include/." "$PREFIX/include/"
}
# libvpx: its own configure script, with the codec features of Debian's
# build (high bit depth, post-processing, denoising), SIMD through nasm.
libvpx_build() {
  CROSS=${MINGW_HOST}- CC=${MINGW_HOST}-gcc-posix CXX=${MINGW_HOST}-g++-posix \
    "$SRC/configure" --target=x86_64-win64-gcc --prefix="$PREFIX" --enable-static \
      --disable-shared --disable-examples --disable-tools --disable-docs --disable-unit-tests \
      --disable-install-bins --disable-install-srcs --enable-postproc \
      --enable-multi-res-encoding --enable-temporal-denoising --enable-vp9-temporal-denoising \
      --enable-vp9-postproc --enable-vp9-highbitdepth >/dev/null &&
  make -j"$NV_SETUP_JOBS" >/dev/null 2>&1 &&
  $SUDO make install >/dev/null
}
# libavutil (CPU flags and logging) from ffmpeg's sources: every other
# library, program and external dependency of ffmpeg disabled.
libavutil_build() {
  "$SRC/configure" --prefix="$PREFIX" --enable-cross-compile --target-os=mingw32 \
    --arch=x86_64 --cross-prefix=${MINGW_HOST}- --cc=${MINGW_HOST}-gcc-posix \
    --cxx=${MINGW_HOST}-g++-posix --enable-static --disable-shared --disable-programs \
    --disable-doc --disable-everything --disable-avcodec --disable-avformat \
    --disable-avdevice --disable-swscale --disable-swresample --disable-avfilter \
    --disable-postproc --disable-network --disable-autodetect --disable-debug >/dev/null &&
  make -j"$NV_SETUP_JOBS" >/dev/null 2>&1 &&
  $SUDO make install >/dev/null
}
NV_REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
YUV_VERSION="$(dpkg-query -W -f='${Version}' libyuv-dev)"
VPX_VERSION="$(dpkg-query -W -f='${Version}' libvpx-dev)"
AVUTIL_VERSION="$(dpkg-query -W -f='${Version}' libavutil-dev)"

# The cross builds do not need each other (but for the cairo chain's own
# order): they run at once, as most of each is a configure script or a
# link that keeps one core busy.
ensure_source_lists
cross_jobs=()
cross_in_background() {
  "$@" &
  cross_jobs+=($!)
}
cross_in_background cross_build icu "$ICU_VERSION" "$ICU_PREFIX" icu_build
cross_in_background cairo_cross
cross_in_background cross_build libyuv "$YUV_VERSION" "${NV_MINGW_ROOT}/libyuv-${YUV_VERSION}" \
  libyuv_build
cross_in_background cross_build libvpx "$VPX_VERSION" "${NV_MINGW_ROOT}/libvpx-${VPX_VERSION}" \
  libvpx_build
# (The folder is named without the version's epoch.)
cross_in_background cross_build ffmpeg "$AVUTIL_VERSION" \
  "${NV_MINGW_ROOT}/libavutil-${AVUTIL_VERSION#*:}" libavutil_build
cross_failed=0
for job in "${cross_jobs[@]}"; do
  wait "$job" || cross_failed=1
done
if [ "$cross_failed" -ne 0 ]; then
  echo "setup: a cross build failed (its message is above)" >&2
  exit 1
fi
