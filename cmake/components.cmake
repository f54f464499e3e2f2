# Helpers that declare libraries together with their tests, benchmarks and
# fuzz targets. Sources are named by role: *_unittest.cc go into one test
# binary per component, *_benchmark.cc into one benchmark binary,
# *_fuzzer.cc become one fuzz target each. Files ending in _win.cc are
# Windows-only, _posix.cc and _linux.cc are the other side.

# nv_collect_sources(<out-prefix> DIRS <dir>... [EXCLUDE_DIRS <dir>...])
# Globs *.cc/*.c below the directories and sorts them by role into
# <prefix>_SOURCES, <prefix>_TESTS, <prefix>_BENCHMARKS, <prefix>_FUZZERS.
function(nv_collect_sources PREFIX)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE_DIRS" ${ARGN})
  set(all)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cc" "${dir}/*.c")
    list(APPEND all ${found})
  endforeach()
  foreach(ex IN LISTS ARG_EXCLUDE_DIRS)
    list(FILTER all EXCLUDE REGEX "^${ex}/")
  endforeach()
  if(WIN32)
    list(FILTER all EXCLUDE REGEX "_(posix|linux)(_unittest)?\\.cc$")
  else()
    list(FILTER all EXCLUDE REGEX "_win(_unittest)?\\.cc$")
  endif()
  set(srcs ${all})
  list(FILTER srcs EXCLUDE REGEX "_(unittest|benchmark|fuzzer)\\.cc$")
  set(tests ${all})
  list(FILTER tests INCLUDE REGEX "_unittest\\.cc$")
  set(benches ${all})
  list(FILTER benches INCLUDE REGEX "_benchmark\\.cc$")
  set(fuzzers ${all})
  list(FILTER fuzzers INCLUDE REGEX "_fuzzer\\.cc$")
  set(${PREFIX}_SOURCES ${srcs} PARENT_SCOPE)
  set(${PREFIX}_TESTS ${tests} PARENT_SCOPE)
  set(${PREFIX}_BENCHMARKS ${benches} PARENT_SCOPE)
  set(${PREFIX}_FUZZERS ${fuzzers} PARENT_SCOPE)
endfunction()

# add_component(<name> [STATIC|SHARED|OBJECT]
#               SOURCES ... [DEPS ...] [PRIVATE_DEPS ...]
#               [TESTS ...] [TEST_DEPS ...]
#               [BENCHMARKS ...] [BENCHMARK_DEPS ...]
#               [FUZZERS ...] [FUZZER_DEPS ...]
#               [EXPORT_MACRO_DEFINE <NAME>_IMPLEMENTATION])
function(add_component NAME)
  cmake_parse_arguments(ARG "STATIC;SHARED;OBJECT" "EXPORT_DEFINE"
    "SOURCES;DEPS;PRIVATE_DEPS;TESTS;TEST_DEPS;BENCHMARKS;BENCHMARK_DEPS;FUZZERS;FUZZER_DEPS;INCLUDES"
    ${ARGN})
  set(kind STATIC)
  if(ARG_SHARED)
    set(kind SHARED)
  elseif(ARG_OBJECT)
    set(kind OBJECT)
  endif()

  add_library(${NAME} ${kind} ${ARG_SOURCES})
  target_include_directories(${NAME} PUBLIC "${NV_SOURCE_ROOT}" "${NV_PLATFORM_DIR}" ${ARG_INCLUDES})
  target_compile_options(${NAME} PRIVATE ${NV_WARNING_FLAGS})
  target_link_libraries(${NAME} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(ARG_EXPORT_DEFINE)
    target_compile_definitions(${NAME} PRIVATE ${ARG_EXPORT_DEFINE})
    if(kind STREQUAL "SHARED")
      target_compile_definitions(${NAME} PUBLIC COMPONENT_BUILD)
    endif()
  endif()

  if(NV_BUILD_TESTS AND ARG_TESTS)
    add_executable(${NAME}_unittests ${ARG_TESTS})
    target_compile_options(${NAME}_unittests PRIVATE ${NV_WARNING_FLAGS})
    target_link_libraries(${NAME}_unittests PRIVATE ${NAME} ${ARG_TEST_DEPS}
                          platform_base_test_main GTest::gmock)
    add_test(NAME ${NAME}_unittests COMMAND ${NAME}_unittests)
    set_tests_properties(${NAME}_unittests PROPERTIES TIMEOUT 600)
  endif()

  if(NV_BUILD_BENCHMARKS AND ARG_BENCHMARKS)
    add_executable(${NAME}_benchmarks ${ARG_BENCHMARKS})
    target_compile_options(${NAME}_benchmarks PRIVATE ${NV_WARNING_FLAGS})
    target_link_libraries(${NAME}_benchmarks PRIVATE ${NAME} ${ARG_BENCHMARK_DEPS}
                          benchmark::benchmark_main)
  endif()

  # Fuzz targets are real libFuzzer binaries with NV_FUZZ; otherwise they are
  # linked against a small driver that replays files, so they always compile
  # and their seed corpora run as tests.
  foreach(fuzz_src IN LISTS ARG_FUZZERS)
    get_filename_component(fuzz_name "${fuzz_src}" NAME_WE)
    add_executable(${fuzz_name} ${fuzz_src})
    target_compile_options(${fuzz_name} PRIVATE ${NV_WARNING_FLAGS})
    target_link_libraries(${fuzz_name} PRIVATE ${NAME} ${ARG_FUZZER_DEPS})
    if(NV_FUZZ)
      target_link_options(${fuzz_name} PRIVATE -fsanitize=fuzzer)
    else()
      target_link_libraries(${fuzz_name} PRIVATE platform_fuzzer_driver)
      get_filename_component(fuzz_dir "${fuzz_src}" DIRECTORY)
      set(corpus "${fuzz_dir}/corpus/${fuzz_name}")
      if(NV_BUILD_TESTS AND EXISTS "${corpus}")
        add_test(NAME ${fuzz_name}_corpus COMMAND ${fuzz_name} "${corpus}")
      endif()
    endif()
  endforeach()
endfunction()
