# Helpers that declare libraries together with their tests, benchmarks and
# fuzz targets. Sources are named by role: *_unittest.cc go into one test
# binary per component, *_benchmark.cc into one benchmark binary,
# *_fuzzer.cc become one fuzz target each. Files ending in _win.cc are
# Windows-only, _posix.cc and _linux.cc are the other side.

# nv_collect_sources(<out-prefix> DIRS <dir>... [EXCLUDE_DIRS <dir>...])
# Globs *.cc/*.c below the directories and sorts them by role into
# <prefix>_SOURCES, <prefix>_TESTS, <prefix>_BENCHMARKS, <prefix>_FUZZERS
# and <prefix>_TEST_SUPPORT (*_test_support.cc: the definitions of the
# library's test-only members, which no shipped library carries).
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
  list(FILTER srcs EXCLUDE REGEX "_(unittest|benchmark|fuzzer|test_support)\\.cc$")
  set(support ${all})
  list(FILTER support INCLUDE REGEX "_test_support\\.cc$")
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
  set(${PREFIX}_TEST_SUPPORT ${support} PARENT_SCOPE)
endfunction()

# add_component(<name> [STATIC|SHARED|OBJECT]
#               SOURCES ... [DEPS ...] [PRIVATE_DEPS ...]
#               [TESTS ...] [TEST_DEPS ...]
#               [BENCHMARKS ...] [BENCHMARK_DEPS ...]
#               [FUZZERS ...] [FUZZER_DEPS ...]
#               [TEST_SUPPORT ...]
#               [EXPORT_DEFINE <NAME>_IMPLEMENTATION])
#
# EXPORT_DEFINE is the definition under which the library's export macro
# (FOO_EXPORT) exports instead of importing; a core library that
# add_deliverable() packages is compiled with it.
#
# TEST_SUPPORT holds the definitions of the library's test-only members
# (the ...ForTesting methods): they go into <name>_test_support, a static
# library on <name> compiled as it is, which its tests, benchmarks and fuzz
# targets link. The library itself, and so every deliverable made of it,
# never defines them, on Linux and Windows alike: a test-only name cannot
# be exported. Only what links <name> itself can call them (a consumer of
# the shared deliverable on Windows could not even link such a call).
function(add_component NAME)
  cmake_parse_arguments(ARG "STATIC;SHARED;OBJECT" "EXPORT_DEFINE"
    "SOURCES;DEPS;PRIVATE_DEPS;TESTS;TEST_DEPS;BENCHMARKS;BENCHMARK_DEPS;FUZZERS;FUZZER_DEPS;INCLUDES;TEST_SUPPORT"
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
    elseif(WIN32)
      # Whoever links the static library has its code in the same module:
      # its declarations must not name DLL imports, which COMPONENT_BUILD
      # (from a shared library further down) would make them.
      target_compile_definitions(${NAME} INTERFACE ${ARG_EXPORT_DEFINE})
    endif()
  endif()

  set(support)
  if(ARG_TEST_SUPPORT)
    # Built only when something that uses it is.
    add_library(${NAME}_test_support STATIC EXCLUDE_FROM_ALL ${ARG_TEST_SUPPORT})
    target_compile_options(${NAME}_test_support PRIVATE ${NV_WARNING_FLAGS})
    target_link_libraries(${NAME}_test_support PUBLIC ${NAME})
    if(ARG_EXPORT_DEFINE)
      target_compile_definitions(${NAME}_test_support PRIVATE ${ARG_EXPORT_DEFINE})
    endif()
    set(support ${NAME}_test_support)
  endif()

  if(NV_BUILD_TESTS AND ARG_TESTS)
    add_executable(${NAME}_unittests ${ARG_TESTS})
    target_compile_options(${NAME}_unittests PRIVATE ${NV_WARNING_FLAGS})
    target_link_libraries(${NAME}_unittests PRIVATE ${NAME} ${support} ${ARG_TEST_DEPS}
                          platform_base_test_main GTest::gmock)
    add_test(NAME ${NAME}_unittests COMMAND ${NAME}_unittests)
    set_tests_properties(${NAME}_unittests PROPERTIES TIMEOUT 600)
  endif()

  if(NV_BUILD_BENCHMARKS AND ARG_BENCHMARKS)
    add_executable(${NAME}_benchmarks ${ARG_BENCHMARKS})
    target_compile_options(${NAME}_benchmarks PRIVATE ${NV_WARNING_FLAGS})
    target_link_libraries(${NAME}_benchmarks PRIVATE ${NAME} ${support} ${ARG_BENCHMARK_DEPS}
                          benchmark::benchmark_main)
  endif()

  # Fuzz targets are real libFuzzer binaries with NV_FUZZ; otherwise they are
  # linked against a small driver that replays files, so they always compile
  # and their seed corpora run as tests.
  foreach(fuzz_src IN LISTS ARG_FUZZERS)
    get_filename_component(fuzz_name "${fuzz_src}" NAME_WE)
    add_fuzz_target(${fuzz_name} SOURCE ${fuzz_src} DEPS ${NAME} ${support} ${ARG_FUZZER_DEPS})
  endforeach()
endfunction()

# add_fuzz_target(<name> SOURCE <file> DEPS <libraries>)
#
# A libFuzzer binary with NV_FUZZ; otherwise linked against the driver that
# replays files, with its seed corpus (corpus/<name>/ beside the source) run
# as a test.
function(add_fuzz_target NAME)
  cmake_parse_arguments(ARG "" "SOURCE" "DEPS" ${ARGN})
  add_executable(${NAME} ${ARG_SOURCE})
  # Without tests its corpus runs nowhere, and the test support it links is
  # not built: it is left out of the build, but stays a target that others
  # may name.
  if(NOT NV_FUZZ AND NOT NV_BUILD_TESTS)
    set_target_properties(${NAME} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
  target_compile_options(${NAME} PRIVATE ${NV_WARNING_FLAGS})
  target_link_libraries(${NAME} PRIVATE ${ARG_DEPS})
  if(NV_FUZZ)
    target_link_options(${NAME} PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(${NAME} PRIVATE platform_fuzzer_driver)
    get_filename_component(fuzz_dir "${ARG_SOURCE}" ABSOLUTE)
    get_filename_component(fuzz_dir "${fuzz_dir}" DIRECTORY)
    set(corpus "${fuzz_dir}/corpus/${NAME}")
    if(NV_BUILD_TESTS AND EXISTS "${corpus}")
      add_test(NAME ${NAME}_corpus COMMAND ${NAME} "${corpus}")
    endif()
  endif()
endfunction()

# add_standin(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...] [TESTS ...] ...)
#
# A stand-in for an outside sibling library: like add_component(), but the
# library is shared, as the library it replaces is, so it exists once per
# process and its process-wide state (histograms, crash keys, features,
# logging, trace and validation sinks) is one for every deliverable. Its
# whole interface is public: it builds with default visibility, so every
# declaration is exported without per-declaration macros (the deliverables
# that use it keep hidden visibility and their own export macros). The
# library is recorded in the global property NV_STANDIN_LIBRARIES for the
# one-copy check.
function(add_standin NAME)
  add_component(${NAME} SHARED ${ARGN})
  set_target_properties(${NAME} PROPERTIES
    CXX_VISIBILITY_PRESET default
    C_VISIBILITY_PRESET default
    VISIBILITY_INLINES_HIDDEN OFF)
  nv_no_undefined(${NAME})
  if(WIN32)
    # The DLL exports every symbol but the standard library's template
    # instances that the static standard library also defines (see
    # pe_runtime_exports.cmake).
    set(rsp "${CMAKE_CURRENT_BINARY_DIR}/${NAME}_exports.rsp")
    add_custom_command(TARGET ${NAME} PRE_LINK
      COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DCXX=${CMAKE_CXX_COMPILER}
              "-DOBJECTS=$<JOIN:$<TARGET_OBJECTS:${NAME}>,|>"
              -DOUT=${rsp} -P "${NV_SOURCE_ROOT}/cmake/pe_runtime_exports.cmake"
      VERBATIM)
    target_link_options(${NAME} PRIVATE "@${rsp}")
    set_property(TARGET ${NAME} APPEND PROPERTY LINK_DEPENDS
                 "${NV_SOURCE_ROOT}/cmake/pe_runtime_exports.cmake")
  endif()
  set_property(GLOBAL APPEND PROPERTY NV_STANDIN_LIBRARIES ${NAME})
endfunction()

# nv_no_undefined(<target>): a shared library must resolve every symbol
# from what it links. Not in sanitizer builds (ASan, TSan, fuzz), where the
# runtime is linked into executables only.
function(nv_no_undefined NAME)
  if(NOT APPLE AND NOT WIN32 AND NOT NV_SANITIZE AND NOT NV_FUZZ AND NOT NV_TSAN)
    target_link_options(${NAME} PRIVATE "LINKER:--no-undefined")
  endif()
endfunction()

# nv_windows_skipped_suite(<suite> <result variable>): TRUE in the variable
# when the Windows build leaves the test suite out (the top-level
# CMakeLists.txt names each with its reason); its test is then declared
# disabled, with the reason as its command, so ctest lists it as not run.
function(nv_windows_skipped_suite NAME OUT)
  set(${OUT} FALSE PARENT_SCOPE)
  if(NOT WIN32)
    return()
  endif()
  get_property(reason GLOBAL PROPERTY NV_WINDOWS_SKIPPED_${NAME})
  if(reason)
    message(STATUS "Windows: ${NAME} is not built: ${reason}")
    add_test(NAME ${NAME} COMMAND "${CMAKE_COMMAND}" -E echo "not on Windows: ${reason}")
    set_tests_properties(${NAME} PROPERTIES DISABLED ON)
    set(${OUT} TRUE PARENT_SCOPE)
  endif()
endfunction()
