# Dependencies of the Windows cross build. Debian ships no mingw builds of
# the libraries the portable components use, so the Windows side builds
# the foundation stand-in, the Windows programs, the binary patcher, the
# archive reader, the metrics log schema and the portable libraries of the
# top-level CMakeLists.txt's Windows list, against:
# - GoogleTest and GoogleMock built from Debian's sources (googletest);
# - abseil's uint128 (the host's headers, the source behind them built
#   from Debian's sources);
# - protobuf-lite built from Debian's sources (below);
# - ICU, zlib, libpng, pixman, cairo, libyuv, libvpx and libavutil cross-built by
#   scripts/setup.sh (below).
# nv_setup_dir(<variable> <glob> <description>): the cache path <variable>,
# by default the last folder that matches <glob> (the folders that
# scripts/setup.sh makes, one per package version).
function(nv_setup_dir VAR PATTERN DESCRIPTION)
  file(GLOB found LIST_DIRECTORIES true "${PATTERN}")
  list(SORT found)
  list(POP_BACK found newest)
  set(${VAR} "${newest}" CACHE PATH "${DESCRIPTION}")
endfunction()

find_package(Threads REQUIRED)

# The IDL compiler and the table generators run on the host.
find_package(Python3 QUIET COMPONENTS Interpreter)
if(NOT Python3_FOUND)
  message(FATAL_ERROR "python3 not found: run scripts/setup.sh")
endif()

set(NV_GOOGLETEST_SOURCE /usr/src/googletest)
if(NV_BUILD_TESTS OR NV_FUZZ)
  if(NOT EXISTS "${NV_GOOGLETEST_SOURCE}/CMakeLists.txt")
    message(FATAL_ERROR "GoogleTest sources (googletest) not found: run scripts/setup.sh")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory("${NV_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  foreach(lib gtest gtest_main gmock gmock_main)
    # Built like the rest of the tree: warnings of their own are not ours.
    target_compile_options(${lib} PRIVATE -w)
    if(NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
endif()

set(NV_HOST_HEADERS "${CMAKE_BINARY_DIR}/host_headers")
if(NOT EXISTS /usr/include/absl/numeric/int128.h)
  message(FATAL_ERROR "abseil headers (libabsl-dev) not found: run scripts/setup.sh")
endif()
file(MAKE_DIRECTORY "${NV_HOST_HEADERS}")
file(CREATE_LINK /usr/include/absl "${NV_HOST_HEADERS}/absl" SYMBOLIC)
# The one source behind the headers (stream output), from the Debian source
# package of the host's abseil (scripts/setup.sh unpacks it).
nv_setup_dir(NV_ABSEIL_SOURCE "/usr/local/src/nv-abseil-*" "abseil sources for mingw")
if(NOT EXISTS "${NV_ABSEIL_SOURCE}/absl/numeric/int128.cc")
  message(FATAL_ERROR "abseil sources for the Windows build not found: run scripts/setup.sh")
endif()
# The foundation's DLL carries it (platform/base), so every module takes
# it from there; the others see the headers only.
add_library(nv_absl_int128_headers INTERFACE)
target_include_directories(nv_absl_int128_headers SYSTEM INTERFACE "${NV_HOST_HEADERS}")
add_library(absl::int128 ALIAS nv_absl_int128_headers)
add_library(nv_absl_int128 STATIC "${NV_ABSEIL_SOURCE}/absl/numeric/int128.cc")
target_link_libraries(nv_absl_int128 PUBLIC nv_absl_int128_headers)
target_compile_options(nv_absl_int128 PRIVATE -w)

# protobuf-lite for the metrics log schema, built from the Debian source
# package of the host's protobuf (scripts/setup.sh unpacks it), so that the
# code the host's protoc generates matches its runtime.
nv_setup_dir(NV_PROTOBUF_SOURCE "/usr/local/src/nv-protobuf-*" "protobuf sources for mingw")
if(NOT EXISTS "${NV_PROTOBUF_SOURCE}/CMakeLists.txt")
  message(FATAL_ERROR "protobuf sources for the Windows build not found: run scripts/setup.sh")
endif()
find_program(Protobuf_PROTOC_EXECUTABLE protoc REQUIRED)
set(protobuf_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(protobuf_BUILD_CONFORMANCE OFF CACHE BOOL "" FORCE)
set(protobuf_BUILD_EXAMPLES OFF CACHE BOOL "" FORCE)
set(protobuf_BUILD_PROTOC_BINARIES OFF CACHE BOOL "" FORCE)
set(protobuf_BUILD_LIBPROTOC OFF CACHE BOOL "" FORCE)
set(protobuf_BUILD_SHARED_LIBS OFF CACHE BOOL "" FORCE)
set(protobuf_WITH_ZLIB OFF CACHE BOOL "" FORCE)
set(protobuf_INSTALL OFF CACHE BOOL "" FORCE)
set(protobuf_MSVC_STATIC_RUNTIME OFF CACHE BOOL "" FORCE)
add_subdirectory("${NV_PROTOBUF_SOURCE}" "${CMAKE_BINARY_DIR}/protobuf" EXCLUDE_FROM_ALL)
target_compile_options(libprotobuf-lite PRIVATE -w)

# ICU, cross-built by scripts/setup.sh from the Debian source package of the
# host's libicu-dev into a prefix of its version. Its DLLs are copied beside
# the build's programs, as an install carries them.
set(NV_MINGW_ROOT "/usr/local/nv-mingw" CACHE PATH "Prefixes of the cross-built dependencies")
nv_setup_dir(NV_ICU_PREFIX "${NV_MINGW_ROOT}/icu-*" "ICU built for mingw")
if(NOT EXISTS "${NV_ICU_PREFIX}/.complete")
  message(FATAL_ERROR "ICU for the Windows build not found: run scripts/setup.sh")
endif()
set(NV_MINGW_DEPENDENCY_DLLS)
foreach(part uc i18n)
  set(lib ${part})
  if(part STREQUAL "i18n")
    set(lib in)
  endif()
  file(GLOB dll "${NV_ICU_PREFIX}/bin/icu${lib}[0-9]*.dll")
  add_library(ICU::${part} SHARED IMPORTED)
  set_target_properties(ICU::${part} PROPERTIES
    IMPORTED_LOCATION "${dll}"
    IMPORTED_IMPLIB "${NV_ICU_PREFIX}/lib/libicu${lib}.dll.a"
    INTERFACE_INCLUDE_DIRECTORIES "${NV_ICU_PREFIX}/include")
  get_filename_component(name "${dll}" NAME)
  list(APPEND NV_MINGW_DEPENDENCY_DLLS "${name}")
endforeach()
file(GLOB NV_ICU_DLLS "${NV_ICU_PREFIX}/bin/*.dll")
file(COPY ${NV_ICU_DLLS} DESTINATION "${CMAKE_BINARY_DIR}/bin")
file(GLOB dll "${NV_ICU_PREFIX}/bin/icudt[0-9]*.dll")
get_filename_component(name "${dll}" NAME)
list(APPEND NV_MINGW_DEPENDENCY_DLLS "${name}")

# pixman and cairo's image backend, static libraries that scripts/setup.sh
# cross-builds from the Debian source packages of the host's versions; the
# 2D library's DLL carries them. So are libyuv, libvpx and libavutil, which
# media_core.dll carries. Named as the Linux build's targets.
# cairo's folder is the one built with its PNG functions (over zlib and
# libpng, also static).
set(nv_cairo_folder "cairo-*-png")
foreach(dep zlib libpng pixman cairo libyuv libvpx libavutil)
  string(TOUPPER "${dep}" DEP)
  if(DEFINED nv_${dep}_folder)
    set(folder "${nv_${dep}_folder}")
  else()
    set(folder "${dep}-*")
  endif()
  nv_setup_dir(NV_${DEP}_PREFIX "${NV_MINGW_ROOT}/${folder}" "${dep} built for mingw")
  if(NOT EXISTS "${NV_${DEP}_PREFIX}/.complete")
    message(FATAL_ERROR "${dep} for the Windows build not found: run scripts/setup.sh")
  endif()
endforeach()
# nv_mingw_static(<target> <prefix> <archive> <include folder> [<library>...]):
# the imported static library <prefix>/lib/<archive> with its headers and
# what it links.
function(nv_mingw_static TARGET PREFIX ARCHIVE INCLUDE)
  add_library(${TARGET} STATIC IMPORTED)
  set_target_properties(${TARGET} PROPERTIES
    IMPORTED_LOCATION "${PREFIX}/lib/${ARCHIVE}"
    INTERFACE_INCLUDE_DIRECTORIES "${PREFIX}/${INCLUDE}"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
nv_mingw_static(nv::zlib "${NV_ZLIB_PREFIX}" libz.a include)
nv_mingw_static(nv::png "${NV_LIBPNG_PREFIX}" libpng16.a include nv::zlib)
nv_mingw_static(PkgConfig::NV_PIXMAN "${NV_PIXMAN_PREFIX}" libpixman-1.a include/pixman-1)
nv_mingw_static(PkgConfig::NV_CAIRO "${NV_CAIRO_PREFIX}" libcairo.a include/cairo
                PkgConfig::NV_PIXMAN nv::png gdi32 msimg32 user32 ssp)
set_property(TARGET PkgConfig::NV_CAIRO PROPERTY
             INTERFACE_COMPILE_DEFINITIONS CAIRO_WIN32_STATIC_BUILD)
nv_mingw_static(nv::yuv "${NV_LIBYUV_PREFIX}" libyuv.a include)
nv_mingw_static(PkgConfig::NV_VPX "${NV_LIBVPX_PREFIX}" libvpx.a include Threads::Threads)
nv_mingw_static(PkgConfig::NV_AVUTIL "${NV_LIBAVUTIL_PREFIX}" libavutil.a include user32 bcrypt)

# Eigen, header-only, the reference of the geometry stand-in's tests.
if(NV_BUILD_TESTS)
  if(NOT EXISTS /usr/include/eigen3/Eigen/Core)
    message(FATAL_ERROR "Eigen3 (libeigen3-dev) not found: run scripts/setup.sh")
  endif()
  file(CREATE_LINK /usr/include/eigen3 "${NV_HOST_HEADERS}/eigen3" SYMBOLIC)
  add_library(nv_eigen_headers INTERFACE)
  target_include_directories(nv_eigen_headers SYSTEM INTERFACE "${NV_HOST_HEADERS}/eigen3")
  add_library(Eigen3::Eigen ALIAS nv_eigen_headers)
endif()

# The Vulkan loader (vulkan-1.dll; wine's forwards to the host's loader and
# Mesa's drivers): the host's headers, and an import library that the
# toolchain's dlltool makes from the core commands the headers declare (the
# loader exports every one; extension commands come through
# vkGet*ProcAddr). Named as the Linux build's target.
file(CREATE_LINK /usr/include/vulkan "${NV_HOST_HEADERS}/vulkan" SYMBOLIC)
file(CREATE_LINK /usr/include/vk_video "${NV_HOST_HEADERS}/vk_video" SYMBOLIC)
add_library(nv_vulkan_headers INTERFACE)
target_include_directories(nv_vulkan_headers SYSTEM INTERFACE "${NV_HOST_HEADERS}")
file(STRINGS /usr/include/vulkan/vulkan_core.h nv_vulkan_prototypes
     REGEX "^VKAPI_ATTR [^ ]+ VKAPI_CALL vk[A-Za-z0-9]+\\(")
set(nv_vulkan_def "LIBRARY vulkan-1.dll\nEXPORTS\n")
foreach(line IN LISTS nv_vulkan_prototypes)
  string(REGEX REPLACE "^.* VKAPI_CALL (vk[A-Za-z0-9]+)\\(.*$" "\\1" name "${line}")
  # Vendor and extension commands end in their author's tag.
  if(NOT name MATCHES "[a-z0-9][A-Z][A-Z]+$")
    string(APPEND nv_vulkan_def "  ${name}\n")
  endif()
endforeach()
file(WRITE "${CMAKE_BINARY_DIR}/vulkan-1.def" "${nv_vulkan_def}")
find_program(NV_DLLTOOL NAMES x86_64-w64-mingw32-dlltool REQUIRED)
set(nv_vulkan_implib "${CMAKE_BINARY_DIR}/libvulkan-1.dll.a")
add_custom_command(OUTPUT "${nv_vulkan_implib}"
  COMMAND "${NV_DLLTOOL}" -d "${CMAKE_BINARY_DIR}/vulkan-1.def" -l "${nv_vulkan_implib}"
  DEPENDS "${CMAKE_BINARY_DIR}/vulkan-1.def" VERBATIM)
add_custom_target(nv_vulkan_implib DEPENDS "${nv_vulkan_implib}")
add_library(PkgConfig::NV_VULKAN UNKNOWN IMPORTED)
set_target_properties(PkgConfig::NV_VULKAN PROPERTIES IMPORTED_LOCATION "${nv_vulkan_implib}")
target_link_libraries(PkgConfig::NV_VULKAN INTERFACE nv_vulkan_headers)
