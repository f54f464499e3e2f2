# Dependencies of the Windows cross build. Debian ships no mingw builds of
# the libraries the portable components use, so the Windows side builds
# the foundation stand-in, the Windows programs, the binary patcher, the
# archive reader and the metrics log schema, against:
# - GoogleTest and GoogleMock built from Debian's sources (googletest);
# - abseil's header-only uint128 (the host's headers; nothing is linked);
# - protobuf-lite built from Debian's sources (below).
find_package(Threads REQUIRED)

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
add_library(nv_absl_int128_headers INTERFACE)
target_include_directories(nv_absl_int128_headers SYSTEM INTERFACE "${NV_HOST_HEADERS}")
add_library(absl::int128 ALIAS nv_absl_int128_headers)

# protobuf-lite for the metrics log schema, built from the Debian source
# package of the host's protobuf (scripts/setup.sh unpacks it), so that the
# code the host's protoc generates matches its runtime.
file(GLOB NV_PROTOBUF_SOURCES LIST_DIRECTORIES true /usr/local/src/nv-protobuf-*)
list(SORT NV_PROTOBUF_SOURCES)
list(POP_BACK NV_PROTOBUF_SOURCES NV_PROTOBUF_SOURCE_DEFAULT)
set(NV_PROTOBUF_SOURCE "${NV_PROTOBUF_SOURCE_DEFAULT}" CACHE PATH "protobuf sources for mingw")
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
