# Dependencies of the Windows cross build. Debian ships no mingw builds of
# the libraries the portable components use, so the Windows side builds
# only the foundation stand-in and the Windows programs, against:
# - GoogleTest and GoogleMock built from Debian's sources (googletest);
# - abseil's header-only uint128 (the host's headers; nothing is linked).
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
