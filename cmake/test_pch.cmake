# The test programs share one precompiled header of the test framework's
# headers: every test source includes them, and reading them is about half
# of a small test's compile time. The header is built once per build tree,
# by a program compiled as the test programs are (their flags and the
# framework's definitions), and each test program reuses it.
#
# A compiler that finds the header built with other options says so
# (-Winvalid-pch), which the warnings-as-errors builds make an error.
# NV_TEST_PCH=OFF compiles without it.
#
# g++ 12 does not keep the `#pragma GCC diagnostic` lines of a precompiled
# header, and with them goes the standard library's own silencing of three
# warnings of its string code, which then warn of out-of-bounds copies that
# are no such thing (the same sources compile without a warning when the
# headers are read as text). The test programs therefore build without
# those three under g++; the libraries keep them, and the sanitizer build
# runs every test.
option(NV_TEST_PCH "Share a precompiled header of the test framework among the test programs" ON)

# ccache caches the compiles that use a precompiled header only when told
# that the header's macros and time stamps may be taken as they are. (For
# every target declared after this file is included.)
if(NV_BUILD_TESTS AND NV_TEST_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  find_program(NV_ENV_PROGRAM env REQUIRED)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${NV_ENV_PROGRAM}" CCACHE_SLOPPINESS=pch_defines,time_macros
      ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# The programs below `dir` (recursively) that link the test framework.
function(nv_collect_test_programs dir out)
  set(found)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    get_target_property(libraries ${target} LINK_LIBRARIES)
    if(libraries MATCHES "(^|;)(GTest::gtest|GTest::gmock|platform_base_test_main)(;|$)")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    nv_collect_test_programs("${subdir}" below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Called once, after every test program is declared.
function(nv_share_test_pch)
  if(NOT NV_BUILD_TESTS OR NOT NV_TEST_PCH)
    return()
  endif()
  nv_collect_test_programs("${CMAKE_SOURCE_DIR}" programs)
  add_executable(nv_test_pch "${CMAKE_SOURCE_DIR}/cmake/test_pch_main.cc")
  target_compile_options(nv_test_pch PRIVATE ${NV_WARNING_FLAGS})
  target_link_libraries(nv_test_pch PRIVATE GTest::gmock)
  target_precompile_headers(nv_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  foreach(program IN LISTS programs)
    target_precompile_headers(${program} REUSE_FROM nv_test_pch)
    target_compile_options(${program} PRIVATE
        $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-array-bounds;-Wno-stringop-overflow;-Wno-stringop-overread>)
  endforeach()
endfunction()
