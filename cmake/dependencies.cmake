# Configure-time checks for the Debian packages the build relies on.
# Every miss names the fix.
if(WIN32)
  include(dependencies_win)
  return()
endif()

find_package(PkgConfig QUIET)
if(NOT PkgConfig_FOUND)
  message(FATAL_ERROR "pkg-config not found: run scripts/setup.sh")
endif()

macro(nv_require_pkg VAR MODULE LABEL)
  pkg_check_modules(${VAR} QUIET IMPORTED_TARGET ${MODULE})
  if(NOT ${VAR}_FOUND)
    message(FATAL_ERROR "${LABEL} not found: run scripts/setup.sh")
  endif()
endmacro()

find_package(Threads REQUIRED)

if(NV_BUILD_TESTS OR NV_FUZZ)
  find_package(GTest CONFIG QUIET)
  if(NOT GTest_FOUND)
    message(FATAL_ERROR "GoogleTest/GoogleMock not found: run scripts/setup.sh")
  endif()
endif()

if(NV_BUILD_TESTS)
  find_package(Eigen3 3.3 CONFIG QUIET)
  if(NOT Eigen3_FOUND)
    message(FATAL_ERROR "Eigen3 (libeigen3-dev) not found: run scripts/setup.sh")
  endif()
endif()

if(NV_BUILD_BENCHMARKS)
  find_package(benchmark CONFIG QUIET)
  if(NOT benchmark_FOUND)
    message(FATAL_ERROR "Google Benchmark not found: run scripts/setup.sh")
  endif()
  find_package(RapidJSON CONFIG QUIET)
  if(NOT RapidJSON_FOUND AND NOT EXISTS /usr/include/rapidjson/document.h)
    message(FATAL_ERROR "RapidJSON not found: run scripts/setup.sh")
  endif()
  # Wire formats compared with the IPC runtime's.
  find_package(FlatBuffers CONFIG QUIET)
  if(NOT FlatBuffers_FOUND OR NOT TARGET flatbuffers::flatc)
    message(FATAL_ERROR "FlatBuffers (libflatbuffers-dev, flatbuffers-compiler) not found: "
                        "run scripts/setup.sh")
  endif()
  find_package(CapnProto CONFIG QUIET)
  if(NOT CapnProto_FOUND OR NOT CAPNP_EXECUTABLE OR NOT CAPNPC_CXX_EXECUTABLE)
    message(FATAL_ERROR "Cap'n Proto (capnproto, libcapnp-dev) not found: run scripts/setup.sh")
  endif()
endif()

find_package(absl CONFIG QUIET)
if(NOT absl_FOUND)
  message(FATAL_ERROR "abseil not found: run scripts/setup.sh")
endif()

find_package(Protobuf QUIET)
if(NOT Protobuf_FOUND)
  message(FATAL_ERROR "protobuf not found: run scripts/setup.sh")
endif()

find_package(ICU QUIET COMPONENTS uc i18n)
if(NOT ICU_FOUND)
  message(FATAL_ERROR "ICU not found: run scripts/setup.sh")
endif()

nv_require_pkg(NV_PIXMAN pixman-1 "pixman")
nv_require_pkg(NV_CAIRO cairo "cairo")
nv_require_pkg(NV_VPX vpx "libvpx")
nv_require_pkg(NV_AVUTIL libavutil "libavutil")

find_library(NV_YUV_LIB yuv)
find_path(NV_YUV_INCLUDE libyuv.h)
if(NOT NV_YUV_LIB OR NOT NV_YUV_INCLUDE)
  message(FATAL_ERROR "libyuv not found: run scripts/setup.sh")
endif()
add_library(nv::yuv UNKNOWN IMPORTED)
set_target_properties(nv::yuv PROPERTIES IMPORTED_LOCATION "${NV_YUV_LIB}"
                      INTERFACE_INCLUDE_DIRECTORIES "${NV_YUV_INCLUDE}")

find_path(NV_LZMA_SDK_INCLUDE LzmaDec.h PATH_SUFFIXES lzma)
if(NOT NV_LZMA_SDK_INCLUDE)
  message(FATAL_ERROR "LZMA SDK (lzma-dev) not found: run scripts/setup.sh")
endif()

find_package(Python3 QUIET COMPONENTS Interpreter)
if(NOT Python3_FOUND)
  message(FATAL_ERROR "python3 not found: run scripts/setup.sh")
endif()
