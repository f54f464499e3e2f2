# Deliverables: the shared libraries and programs that the system ships,
# each assembled from internal static libraries ("cores") declared with
# add_component(). The cores hold the code and are what unit tests, fuzz
# targets and benchmarks link. The stand-ins they use are shared libraries
# (add_standin()), linked dynamically by the deliverable and by tests alike,
# so no deliverable carries a copy of one. A deliverable adds nothing but
# the packaging.
#
# add_deliverable(<name> SHARED|PROGRAM
#                 CORE <core-target>...
#                 [DEPS <target>...]
#                 [INTERFACE_DEPS <target>...]
#                 [SOURCES <file>...]
#                 [LINK_TESTS <file>...])
#
#   SHARED      a shared library <name>. Every core is linked whole, so all
#               of its symbols that carry the deliverable's export macro are
#               exported; everything else stays hidden (the project builds
#               with -fvisibility=hidden and hidden inlines). Cores must be
#               compiled with their <NAME>_IMPLEMENTATION define (pass
#               EXPORT_DEFINE to add_component). Consumers get COMPONENT_BUILD,
#               which turns the export macros into imports on Windows. The
#               library is linked with --no-undefined where the linker has it
#               (not in sanitizer builds).
#   PROGRAM     an executable <name> made of SOURCES (its entry) and the cores.
#   CORE        the internal libraries holding the code.
#   DEPS        what the deliverable links besides its cores, typically other
#               deliverables (list them here rather than their cores, so that
#               their code is used from their library and not copied in).
#   INTERFACE_DEPS
#               what consumers of a shared deliverable need to compile and
#               link against its headers (stand-ins, other deliverables).
#   SOURCES     extra sources of the deliverable itself.
#   LINK_TESTS  GoogleTest sources built into <name>_link_unittests, which
#               links the deliverable (not its cores): a check that the
#               export set is complete enough for a consumer.
function(add_deliverable NAME)
  cmake_parse_arguments(ARG "SHARED;PROGRAM" ""
    "CORE;DEPS;INTERFACE_DEPS;SOURCES;LINK_TESTS" ${ARGN})
  if((ARG_SHARED AND ARG_PROGRAM) OR (NOT ARG_SHARED AND NOT ARG_PROGRAM))
    message(FATAL_ERROR "add_deliverable(${NAME}): give exactly one of SHARED or PROGRAM")
  endif()
  if(NOT ARG_CORE)
    message(FATAL_ERROR "add_deliverable(${NAME}): CORE is required")
  endif()

  set(sources ${ARG_SOURCES})
  if(NOT sources)
    # A target needs one source; this one is regenerated only when it changes.
    set(stub "${CMAKE_CURRENT_BINARY_DIR}/${NAME}_deliverable.cc")
    file(GENERATE OUTPUT "${stub}"
         CONTENT "// ${NAME} is assembled from its core libraries.\n")
    set(sources "${stub}")
  endif()

  if(ARG_SHARED)
    add_library(${NAME} SHARED ${sources})
    set(cores)
    foreach(core IN LISTS ARG_CORE)
      list(APPEND cores "$<LINK_LIBRARY:WHOLE_ARCHIVE,${core}>")
    endforeach()
    # Other deliverables right after the cores: the cores' references to
    # them then resolve to their shared library (which --as-needed only
    # keeps when it satisfies a reference at that point) before any archive
    # further down the line could supply a second copy.
    target_link_libraries(${NAME} PRIVATE ${cores} ${ARG_DEPS})
    target_link_libraries(${NAME} INTERFACE ${ARG_INTERFACE_DEPS})
    target_include_directories(${NAME} INTERFACE "${NV_SOURCE_ROOT}" "${NV_PLATFORM_DIR}")
    target_compile_definitions(${NAME} INTERFACE COMPONENT_BUILD)
    nv_no_undefined(${NAME})
    if(WIN32)
      # Named as it ships (sfv_wire_support.dll, with sfv_wire_support.dll.a).
      set_target_properties(${NAME} PROPERTIES PREFIX "" IMPORT_PREFIX "")
    endif()
    set_property(GLOBAL APPEND PROPERTY NV_DELIVERABLE_LIBRARIES ${NAME})
  else()
    add_executable(${NAME} ${sources})
    target_compile_options(${NAME} PRIVATE ${NV_WARNING_FLAGS})
    target_link_libraries(${NAME} PRIVATE ${ARG_DEPS} ${ARG_CORE})
  endif()

  if(NV_BUILD_TESTS AND ARG_LINK_TESTS)
    add_executable(${NAME}_link_unittests ${ARG_LINK_TESTS})
    target_compile_options(${NAME}_link_unittests PRIVATE ${NV_WARNING_FLAGS})
    target_link_libraries(${NAME}_link_unittests PRIVATE ${NAME} platform_base_test_main
                          GTest::gtest)
    add_test(NAME ${NAME}_link_unittests COMMAND ${NAME}_link_unittests)
  endif()
endfunction()

# Exported functions whose names say they are for tests. No shipped library
# exports one: a core defines its test-only members in its test support
# (add_component's TEST_SUPPORT), which tests link and no deliverable does.
# The methods of IDL interfaces (generated, under a wirram namespace) are the
# interfaces' own and are not counted.
set(NV_TEST_ONLY_EXPORT "^(?!.*wirram::).*(ForTesting|for_testing)[A-Za-z0-9_]*\\(")

# add_export_set_test(<deliverable> <expected list>|""): the test that the
# deliverable exports exactly the names of the list (tools/export_set) and
# no test-only function (NV_TEST_ONLY_EXPORT); with "" for the list, only
# the latter (<deliverable>_export_set_holds_no_test_only_entry). A Windows
# DLL's export table is read with the toolchain's objdump.
function(add_export_set_test NAME EXPECTED)
  if(NOT NV_BUILD_TESTS)
    return()
  endif()
  set(pe_args)
  if(WIN32)
    set(pe_args --objdump "${CMAKE_OBJDUMP}")
  endif()
  set(check "${NV_SOURCE_ROOT}/tools/export_set/check_export_set.py")
  if(EXPECTED STREQUAL "")
    add_test(NAME ${NAME}_export_set_holds_no_test_only_entry
             COMMAND "${Python3_EXECUTABLE}" "${check}" --nm "${CMAKE_NM}" ${pe_args}
                     --refuse "${NV_TEST_ONLY_EXPORT}" "$<TARGET_FILE:${NAME}>")
    return()
  endif()
  add_test(NAME ${NAME}_export_set
           COMMAND "${Python3_EXECUTABLE}" "${check}" --nm "${CMAKE_NM}" ${pe_args}
                   --refuse "${NV_TEST_ONLY_EXPORT}" "$<TARGET_FILE:${NAME}>" "${EXPECTED}")
endfunction()

# add_one_copy_tests([OTHER <targets>...]): after every stand-in and
# deliverable is declared, the check that no library carries a copy of a
# stand-in or of any state (tools/one_copy) over the stand-ins, the
# deliverables and OTHER, and the check that it refuses a library holding
# one foundation source (one_copy_fixture_with_copy).
function(add_one_copy_tests)
  cmake_parse_arguments(ARG "" "" "OTHER" ${ARGN})
  get_property(standins GLOBAL PROPERTY NV_STANDIN_LIBRARIES)
  get_property(deliverables GLOBAL PROPERTY NV_DELIVERABLE_LIBRARIES)
  list(TRANSFORM standins REPLACE "(.+)" "$<TARGET_FILE:\\1>" OUTPUT_VARIABLE standin_files)
  set(others ${deliverables} ${ARG_OTHER})
  list(TRANSFORM others REPLACE "(.+)" "$<TARGET_FILE:\\1>" OUTPUT_VARIABLE other_files)
  set(check "${NV_SOURCE_ROOT}/tools/one_copy/check_one_copy.py")
  add_test(NAME one_copy_of_each_standin
           COMMAND "${Python3_EXECUTABLE}" "${check}" --nm "${CMAKE_NM}"
                   --standin ${standin_files} --other ${other_files})
  add_test(NAME one_copy_check_finds_a_copy
           COMMAND "${Python3_EXECUTABLE}" "${check}" --nm "${CMAKE_NM}"
                   --standin "$<TARGET_FILE:platform_base>"
                   --other "$<TARGET_FILE:one_copy_fixture_with_copy>")
  string(REPLACE "." "[.]" suffix "${CMAKE_SHARED_LIBRARY_SUFFIX}")
  set_tests_properties(one_copy_check_finds_a_copy PROPERTIES PASS_REGULAR_EXPRESSION
    "libone_copy_fixture_with_copy${suffix} carries 1 symbols of .*libplatform_base${suffix}")
endfunction()
